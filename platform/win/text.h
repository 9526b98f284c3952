#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are bytes. Where they must become characters, a text that is valid UTF-8 is UTF-8 (a last
// character that was cut short is dropped), and any other is in the interface language's code page.
// Plain ASCII with one other byte at its end counts as the latter, so that a last accent is not lost.
// All of this may be called on any thread, and needs no WindowSystem.

namespace korvo {

/** Sets the Windows code page of the interface language, such as 1255 for Hebrew. It starts as 1252. */
void SetCodePage(int codePage);
int GetCodePage();

/** Whether the code page is one of the Chinese, Japanese or Korean ones. */
bool IsDoubleByteCodePage();

/** The text as valid UTF-8. Bytes that mean nothing in the code page become U+FFFD. */
std::string ToUtf8(std::string_view text);

/** The text's characters. */
std::u32string DecodeText(std::string_view text);

std::string EncodeUtf8(std::u32string_view characters);

/** The longest start of the text within `limit` bytes that does not end inside a UTF-8 character. */
std::string_view CutToBytes(std::string_view text, std::size_t limit);

constexpr bool IsHebrewLetter(char32_t character) { return character >= U'\u05d0' && character <= U'\u05ea'; }

}  // namespace korvo
