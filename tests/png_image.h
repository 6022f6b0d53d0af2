// Reads back the PNGs that grab_png writes, so screenshot tests can check a
// picture's size and colours without the toolkit: 8-bit grey, RGB, RGBA or
// palette images, not interlaced.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace png_test {

// Decodes a PNG file into a flat array of ARGB colours and counts how many differ. The reader
// first walks the chunks, gathering header, palette, transparency and compressed data, and only
// then checks the format, inflates the data, undoes the row filters and converts each pixel.
// Palette pictures come out as resolved colours too, with a flag as the only trace of their
// storage. A failed read can leave the caller's image partly filled, so its contents count only
// after a true result.
struct Image {
    int width = 0, height = 0;
    bool indexed = false;              // stored with a palette
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row
};

namespace detail {

inline std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

inline int paeth(int a, int b, int c) {
    // The distances stay in int because a + b - c can leave the byte range, from -255 to 510.
    const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p,
              pc = p > c ? p - c : c - p;
    // Ties go to a, then b, then c, and the encoder's choice must be matched exactly. With a=10,
    // b=20, c=15, p is 15 and the distances are 5, 5 and 0, so c is returned.
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace detail

// False when the file is missing or is not a PNG of the kinds above.
inline bool read_png(const std::string& path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size test below rejects.
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    static const unsigned char signature[] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) return false;

    int depth = 0, colour = -1, interlace = 0;
    std::vector<unsigned char> packed, palette, alpha;
    // The 12 bytes around each chunk's data are its length, type and checksum, 4 each; the
    // checksum is skipped, not compared.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = detail::be32(&file[at]);
        if (at + 12 + length > file.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const unsigned char* data = &file[at + 8];
        if (type == "IHDR" && length >= 13) {
            image->width = static_cast<int>(detail::be32(data));
            image->height = static_cast<int>(detail::be32(data + 4));
            depth = data[8];
            colour = data[9];
            interlace = data[12];
        } else if (type == "PLTE") {
            palette.assign(data, data + length);
        } else if (type == "tRNS") {
            alpha.assign(data, data + length);
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks that form one zlib stream, so they
            // are joined in file order before inflating.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    const int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 6 ? 4 : 0;
    // A dimension above the int range turns negative in the cast and is refused here, as is a file
    // without IHDR, whose depth is still 0.
    if (depth != 8 || channels == 0 || interlace != 0 || image->width <= 0 || image->height <= 0)
        return false;
    image->indexed = colour == 3;

    const std::size_t stride = static_cast<std::size_t>(image->width) * channels;
    // Each row carries one filter byte before its pixels: an RGB picture 2 pixels wide has a
    // stride of 6 and takes 7 bytes a row.
    std::vector<unsigned char> raw((stride + 1) * image->height);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size())
        return false;

    // Undo the per-row filters in place.
    for (int y = 0; y < image->height; ++y) {
        unsigned char* row = &raw[y * (stride + 1) + 1];
        // Rows must be handled top down, since the filters refer to the restored bytes of the row
        // above; the first row uses zeros instead.
        const unsigned char* up = y > 0 ? row - (stride + 1) : nullptr;
        const int filter = row[-1];
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel of the previous pixel, already restored,
            // hence the step of channels rather than 1.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
            const int add = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? detail::paeth(a, b, c)
                                          : 0;
            // The sum wraps modulo 256, as the filters require: 250 + 10 is stored as 4.
            row[i] = static_cast<unsigned char>(row[i] + add);
        }
    }

    image->pixels.clear();
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = &raw[y * (stride + 1) + 1];
        for (int x = 0; x < image->width; ++x) {
            const unsigned char* p = row + x * channels;
            std::uint32_t r = p[0], g = p[0], b = p[0], a = 255;
            if (colour == 3) {
                // Entry 5 needs palette bytes 15 to 17, so a palette under 18 bytes fails the
                // read.
                if (3u * p[0] + 2 >= palette.size()) return false;
                r = palette[3 * p[0]];
                g = palette[3 * p[0] + 1];
                b = palette[3 * p[0] + 2];
                // The transparency table may be shorter than the palette; entries beyond it stay
                // opaque.
                if (p[0] < alpha.size()) a = alpha[p[0]];
            } else if (channels >= 3) {
                g = p[1];
                b = p[2];
                if (channels == 4) a = p[3];
            }
            image->pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return true;
}

inline std::size_t distinct_colours(const Image& image) {
    // Alpha is part of the compared value, so equal RGB with different alpha counts twice.
    return std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end()).size();
}

} // namespace png_test
