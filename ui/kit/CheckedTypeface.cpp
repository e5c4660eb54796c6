/*
 * Checks font bytes with FreeType before the framework turns them into a typeface, and returns a
 * null typeface when the check fails.
 */
#include "CheckedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>

bool isUsableFontData (const void* data, size_t numBytes)
{
    // Fewer than 12 bytes are refused, and so are sizes beyond FT_Long, so the cast below cannot
    // wrap.
    if (data == nullptr || numBytes < 12 || numBytes > (size_t) std::numeric_limits<FT_Long>::max())
        return false;

    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    bool usable = false;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) numBytes, 0, &face) == 0)
    {
        // The framework selects a character map and divides by ascender - descender without checking.
        usable = FT_IS_SCALABLE (face) && face->num_charmaps > 0 && face->charmaps != nullptr && face->ascender - face->descender > 0 && face->family_name != nullptr;
        // The face is released before its library, which is freed on every path after a successful
        // init.
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable;
}

juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t numBytes)
{
    if (! isUsableFontData (data, numBytes))
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, numBytes);
}
