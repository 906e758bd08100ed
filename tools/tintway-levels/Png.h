/*
 * Drawing calls change a row-major pixel buffer in memory, and saving turns that buffer into a
 * PNG. Shapes and text all end in one clipped pixel write, so they may run past the edges. Saving
 * lays the rows out as raw bytes, wraps them uncompressed in a zlib stream and puts that between
 * the header and end chunks. Later drawing covers earlier drawing, so the order of calls decides
 * what stays visible.
 */
#pragma once
// A small RGB canvas written as a PNG (stored deflate blocks): lines, marks and a 3 x 5 font of
// digits and capitals, enough for the difficulty plot without an image library.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Colours are 0xRRGGBB. px_ holds w_ * h_ of them with the top row first, which is the order PNG
// stores rows in.
class Image {
public:
    Image(int w, int h, uint32_t bg) : w_(w), h_(h), px_(static_cast<size_t>(w * h), bg) {}

    // Points outside the canvas are dropped silently. This is the bounds check the other shapes
    // rely on.
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
    }
    // Bresenham's algorithm with both end points drawn. dy is kept negative so that one error term
    // serves all directions.
    void Line(int x0, int y0, int x1, int y1, uint32_t c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int e = dx + dy;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            // Both tests use the value from before either step, which allows a diagonal move. From
            // (0,0) to (2,1), e starts at 1 and the pixels are (0,0), (1,1) and (2,1).
            const int e2 = 2 * e;
            if (e2 >= dy) e += dy, x0 += sx;
            if (e2 <= dx) e += dx, y0 += sy;
        }
    }
    // Both corners are included, so x0 equal to x1 gives a column one pixel wide. Reversed corners
    // draw nothing.
    void Box(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    void Disc(int cx, int cy, int r, uint32_t c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
    }
    void Ring(int cx, int cy, int r, uint32_t c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                // Compares squared distances to avoid a root. For r = 3 it keeps 4 to 9, so (2,2)
                // with 8 is drawn and (1,1) with 2 is not.
                const int d = x * x + y * y;
                if (d <= r * r && d >= (r - 1) * (r - 1)) Set(cx + x, cy + y, c);
            }
    }
    // Each glyph is drawn at twice its size: 6 x 10 pixels, 8 apart.
    void Text(int x, int y, const std::string& s, uint32_t c) {
        for (char ch : s) {
            // g is 15 characters, three to a row from the top. At x = 10 the glyph covers 10 to
            // 15, and the next one starts at 18.
            const char* g = Glyph(ch);
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g[row * 3 + col] == '#') Box(x + col * 2, y + row * 2, x + col * 2 + 1, y + row * 2 + 1, c);
            x += 8;
        }
    }

    bool Save(const std::string& path) const {
        std::string raw;
        for (int y = 0; y < h_; ++y) {
            // PNG puts a filter byte before each row; 0 means the bytes are stored as they are.
            raw += '\0';
            for (int x = 0; x < w_; ++x) {
                const uint32_t p = px_[static_cast<size_t>(y * w_ + x)];
                raw += static_cast<char>(p >> 16), raw += static_cast<char>(p >> 8), raw += static_cast<char>(p);
            }
        }
        std::string z = "\x78\x01";
        // A stored block's length field has 16 bits, so longer data is split. 70000 bytes become a
        // block of 65535 with final flag 0 and one of 4465 with flag 1.
        for (size_t i = 0; i < raw.size(); i += 65535) {
            const size_t n = std::min<size_t>(65535, raw.size() - i);
            z += static_cast<char>(i + n == raw.size());
            // Length and its complement, low byte first as deflate wants, unlike the big-endian
            // numbers elsewhere in the file.
            z += static_cast<char>(n), z += static_cast<char>(n >> 8), z += static_cast<char>(~n), z += static_cast<char>(~n >> 8);
            z.append(raw, i, n);
        }
        // Adler-32 over the unpacked bytes, which ends the zlib stream with b in the high half.
        uint32_t a = 1, b = 0;
        for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
        Be32(z, (b << 16) | a);
        std::string ihdr;
        Be32(ihdr, static_cast<uint32_t>(w_)), Be32(ihdr, static_cast<uint32_t>(h_));
        // The explicit length is needed because the literal contains zero bytes. It says 8 bits a
        // channel, RGB, no interlacing.
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        std::string png = "\x89PNG\r\n\x1a\n";
        Chunk(png, "IHDR", ihdr), Chunk(png, "IDAT", z), Chunk(png, "IEND", "");
        std::ofstream out(path, std::ios::binary);
        out << png;
        return static_cast<bool>(out);
    }

private:
    static void Be32(std::string& s, uint32_t v) {
        for (int k = 3; k >= 0; --k) s += static_cast<char>(v >> (8 * k));
    }
    // The length counts the data alone, while the CRC also covers the four type letters.
    static void Chunk(std::string& png, const char* type, const std::string& data) {
        Be32(png, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type) + data;
        png += body;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char ch : body) {
            crc ^= ch;
            // The subtraction makes a mask of all ones or all zeros from the low bit, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        Be32(png, crc ^ 0xFFFFFFFFu);
    }
    // A character without a case here, lower case included, gets the blank glyph and still takes
    // its full width.
    static const char* Glyph(char c) {
        switch (c) {
            case '0': return "####.##.##.####";
            case '1': return ".#.##..#..#.###";
            case '2': return "###..#####..###";
            case '3': return "###..####..####";
            case '4': return "#.##.####..#..#";
            case '5': return "####..###..####";
            case '6': return "####..####.####";
            case '7': return "###..#..#..#..#";
            case '8': return "####.#####.####";
            case '9': return "####.####..####";
            case 'A': return "####.#####.##.#";
            case 'C': return "####..#..#..###";
            case 'D': return "##.#.##.##.###.";
            case 'E': return "####..####..###";
            case 'H': return "#.##.#####.##.#";
            case 'I': return "###.#..#..#.###";
            case 'L': return "#..#..#..#..###";
            case 'N': return "####.##.##.##.#";
            case 'O': return "####.##.##.####";
            case 'P': return "####.#####..#..";
            case 'R': return "####.###.#.##.#";
            case 'S': return "####..###..####";
            case 'T': return "###.#..#..#..#.";
            case 'U': return "#.##.##.##.####";
            case 'V': return "#.##.##.##.#.#.";
            case 'Y': return "#.##.#.#..#..#.";
            default: return "...............";
        }
    }
    int w_, h_;
    std::vector<uint32_t> px_;
};
