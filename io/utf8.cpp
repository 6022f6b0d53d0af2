/*
 * Checks, repairs and shortens text that may not be UTF-8. One function measures the sequence at
 * an index, and the checker, the repairer and the printable filter walk the text by that length.
 * The filter runs on repaired text, so it never meets a length of 0, which would stall its loop.
 */
#include "io/utf8.h"

namespace {

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

// i must lie inside the text: the lead byte is read before any length check.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    // Lead bytes C0 and C1 could only begin overlong forms, F5 and up would pass U+10FFFF, and 80
    // to BF only continue a sequence: all give 0.
    const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4                          ? 4
                                                                            : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    // The second byte's range that leaves out overlong forms, surrogates and
    // code points beyond U+10FFFF.
    if ((c == 0xE0 && byte(1) < 0xA0) || (c == 0xED && byte(1) > 0x9F) ||
        (c == 0xF0 && byte(1) < 0x90) || (c == 0xF4 && byte(1) > 0x8F))
        return 0;
    return n;
}

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0, n; i < text.size(); i += n)
        if ((n = utf8_sequence(text, i)) == 0) return false;
    return true;
}

std::string as_utf8(std::string_view text) {
    if (is_utf8(text)) return std::string(text);
    std::string out;
    // Worst case: each byte is bad and grows to the three bytes of U+FFFD.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence(text, i);
        if (n == 0) {
            out += REPLACEMENT;
            // One byte only, so the next is tried as a start of its own: E2 82 41 gives two
            // U+FFFD, then "A".
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string printable_utf8(std::string_view raw) {
    const std::string text = as_utf8(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The shift leaves the lead byte's payload bits: for n = 3 the mask is 0F, so E2 82 AC
        // gives 2, then 82, then 20AC (hexadecimal).
        char32_t code = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool forbidden = (code < 0x20 && code != '\t' && code != '\n') ||
                               (code >= 0x7F && code < 0xA0) ||
                               (code >= 0xFDD0 && code < 0xFDF0) || (code & 0xFFFE) == 0xFFFE;
        if (forbidden)
            out += REPLACEMENT;
        else
            out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string excerpt(std::string_view text) {
    if (text.size() <= EXCERPT_MOST) return std::string(text);
    // text[cut] is the first byte left out. While it continues a sequence the cut moves back to
    // the lead byte: a three-byte sequence at 39 to 41 gives cut = 39.
    std::size_t cut = EXCERPT_MOST;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}
