// Opening an address in the browser from inside a host: the opener gets the address as its one argument,
// is never waited for, and leaves no unreaped child in the host however often it is started.

#include "ChildProcessSupport.h"
#include "TestSupport.h"

#include "processor/platform/BrowserLauncher.h"

#include <gtest/gtest.h>

#include <csignal>

namespace platform = nolSig::platform;
using vornaTest::countZombieChildren;
using vornaTest::runMessageLoopUntil;

namespace
{
// The folder lies under the temporary HOME and is removed before and after each test, so every
// test starts without it.
class BrowserLauncher : public ::testing::Test
{
protected:
    void SetUp() override { folder.deleteRecursively(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = vornaTest::getTestHome().getChildFile ("opener bin");
};
} // namespace

TEST_F (BrowserLauncher, WithoutAnOpenerNothingStartsAndNothingIsLeft)
{
    ASSERT_TRUE (folder.createDirectory());
    // A name that only begins like the opener does not count.
    vornaTest::writeScript (folder, "xdg-open-not-this", "exit 0");
    // Neither does a file without the execute bit.
    folder.getChildFile ("not-executable").create();
    // The search path holds only this folder while the test runs.
    const vornaTest::ScopedSearchPath path (folder);

    // An empty string means no opener was found.
    EXPECT_EQ (platform::findBrowserOpener(), juce::String());

    // Every attempt fails at once, and repeated attempts leave nothing behind.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (platform::openInDefaultBrowser ("https://example.com/manual"));

    EXPECT_EQ (countZombieChildren(), 0);
}

TEST_F (BrowserLauncher, FindsOnlyAnExecutableOpenerInAnAbsoluteFolder)
{
    const auto script = vornaTest::writeScript (folder, "xdg-open", "exit 0");

    // With an explicit search path, only absolute entries are searched: the relative one is
    // skipped and the opener is still found.
    EXPECT_EQ (platform::findBrowserOpener (folder.getFullPathName()), script.getFullPathName());
    EXPECT_EQ (platform::findBrowserOpener ("relative/bin:" + folder.getFullPathName()), script.getFullPathName());

    ::chmod (script.getFullPathName().toRawUTF8(), 0644);
    // Once the execute bit is gone, the script no longer counts as an opener.
    EXPECT_EQ (platform::findBrowserOpener (folder.getFullPathName()), juce::String());
}

TEST_F (BrowserLauncher, AnOpenerThatEndsAtOnceLeavesNoZombieAndGetsTheAddressAsOneArgument)
{
    const auto received = folder.getChildFile ("received");
    // The script records its argument count and first argument, then writes to stderr and exits
    // with 3; a failing opener still counts as started.
    vornaTest::writeScript (folder, "xdg-open",
                            "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + received.getFullPathName() + "'\n"
                                                                                                  "echo 'no browser here' >&2\nexit 3");
    const vornaTest::ScopedSearchPath path (folder);

    // Text that a shell would act on arrives as it is.
    const juce::StringArray addresses { "https://example.com/manual",
                                        "https://example.com/a b;touch '" + folder.getFullPathName() + "/pwned'",
                                        "$(touch pwned)`touch pwned`\"'&|>x" };

    for (int round = 0; round < 3; ++round)
        for (const auto& address : addresses)
            EXPECT_TRUE (platform::openInDefaultBrowser (address));

    // Three rounds of three addresses give nine lines; the wait allows up to five seconds.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return juce::StringArray::fromLines (received.loadFileAsString().trim()).size() == 9; }, 5000));
    // The openers run side by side, so they may write in any order.
    auto lines = juce::StringArray::fromLines (received.loadFileAsString().trim());
    juce::StringArray expected;

    for (int i = 0; i < 9; ++i)
        expected.add ("1|" + addresses[i % addresses.size()]);

    // Both lists are sorted, so the comparison ignores the order the openers wrote in.
    lines.sort (false);
    expected.sort (false);
    EXPECT_EQ (lines, expected);
    EXPECT_FALSE (folder.getChildFile ("pwned").exists());
    // No shell ran the addresses, in the folder or in the working directory.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    // Children that end are reaped without the test doing anything, within two seconds.
    EXPECT_TRUE (runMessageLoopUntil ([] { return countZombieChildren() == 0; }, 2000)) << countZombieChildren() << " left";
}

TEST_F (BrowserLauncher, ABrowserThatStaysOpenIsNeitherWaitedForNorAChildOfTheHost)
{
    const auto pidFile = folder.getChildFile ("pid");
    // `exec` keeps the script's process id, so the recorded pid is the sleeping process.
    vornaTest::writeScript (folder, "xdg-open", "echo $$ > '" + pidFile.getFullPathName() + "'\nexec /bin/sleep 30");
    const vornaTest::ScopedSearchPath path (folder);

    ASSERT_TRUE (platform::openInDefaultBrowser ("https://example.com/"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return pidFile.loadFileAsString().trim().getIntValue() > 0; }, 5000));
    const auto browser = (pid_t) pidFile.loadFileAsString().trim().getIntValue();

    // Still running after the call returned, and handed away: the host never has to reap it.
    EXPECT_EQ (::kill (browser, 0), 0);
    const auto stat = juce::File ("/proc/" + juce::String (browser) + "/stat").loadFileAsString();
    // The fields after the last ")" are read, because the command name in parentheses may hold
    // spaces; field 0 is the state and field 1 the parent's pid.
    const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
    ASSERT_GE (fields.size(), 2);
    // The parent is not this program, so its exit never becomes a zombie here.
    EXPECT_NE (fields[1].getIntValue(), (int) ::getpid());
    EXPECT_EQ (countZombieChildren(), 0);

    ::kill (browser, SIGTERM);
}
