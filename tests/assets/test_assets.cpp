// Checks the files the build generates for the game: the 54 card pictures, the three
// sounds and the icons, read byte by byte as the game and the desktop will read them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads generated files whole into byte strings and checks their headers, sizes and contents
// against fixed expectations. AssetDir picks the folder: a non-empty BJ_ASSET_DIR in the
// environment wins over the path compiled in under the same name. ReadFile feeds the integer
// readers, and Bitmap and Wave parse on top of those. Pictures are judged mainly by counting the
// pixels of a rectangle that pass a colour test, sounds by their decoded samples, icons by walking
// the image directory. The tests share no changing state, so they can run in any order.
fs::path AssetDir() {
    const char* fromEnv = std::getenv("BJ_ASSET_DIR");
    return fs::path(fromEnv && *fromEnv ? fromEnv : BJ_ASSET_DIR);
}

// A file that cannot be opened gives an empty string, not an error. Callers then fail on their
// size check or on the bounds-checked at() of the readers below, which throws.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian, as in BMP, WAV and ICO. Each char goes through uint8_t first, because a signed
// char of 0x80 or more would otherwise spread ones over the upper bits. The result is 32 bits wide
// so that U32 can shift it by 16: bytes 36 00 00 00 give 54.
uint32_t U16(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b.at(at))) | uint32_t(uint8_t(b.at(at + 1))) << 8;
}
uint32_t U32(const std::string& b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
// Keeps the sign of a bitmap's height, where a negative number means rows stored from the top
// down. The tests expect a positive one.
int32_t S32(const std::string& b, size_t at) {
    return int32_t(U32(b, at));
}
// Big-endian, for the sizes in a PNG header: bytes 00 00 01 00 give 256.
uint32_t Be32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | uint8_t(b.at(at + i));
    return v;
}

const char kSuitLetters[] = {'A', 'B', 'C', 'D'};
bool IsRedSuit(int suit) {
    return suit == 1 || suit == 2;
} // hearts, diamonds

// The rank takes two digits, so suit 0 rank 1 is "A01.bmp" and suit 3 rank 13 is "D13.bmp". The
// suit must be 0 to 3, as it indexes the letters unchecked.
std::string CardName(int suit, int rank) {
    std::string name(1, kSuitLetters[suit]);
    name += char('0' + rank / 10);
    name += char('0' + rank % 10);
    return name + ".bmp";
}

// The 52 cards plus the empty place and the back. The "@2x" and "@3x" variants are not listed;
// their test derives them from these names.
std::vector<std::string> AllPictureNames() {
    std::vector<std::string> names;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            names.push_back(CardName(suit, rank));
    names.push_back("no.bmp");
    names.push_back("closed.bmp");
    return names;
}

// Channels are int, not bytes, so that sums and differences of them cannot wrap round.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The two inks cannot overlap, since one needs red above 150 and the other red below 90. Blended
// edge pixels between the limits count as neither, and so does the table green, whose 128 is too
// high for both.
bool IsRedInk(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool IsDarkInk(Rgb c) {
    return c.r < 90 && c.g < 90 && c.b < 90;
}

// A 24-bit bottom-up bitmap as the game's pictures are written.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::string bytes;
    size_t pixelOffset = 0;
    size_t rowSize = 0;

    // Checks neither the signature nor the depth, which the header test covers for the plain
    // pictures. Rows are padded to a multiple of 4 bytes: width 55 takes 165, stored as 168; width
    // 110 takes 330, stored as 332.
    explicit Bitmap(const fs::path& path) : bytes(ReadFile(path)) {
        width = S32(bytes, 18);
        height = S32(bytes, 22);
        pixelOffset = U32(bytes, 10);
        rowSize = (size_t(width) * 3 + 3) / 4 * 4;
    }
    // (0, 0) is the top-left pixel as shown.
    Rgb At(int x, int y) const {
        // The last stored row is the top one shown: in a 55 by 79 picture, (0, 0) lies at 54 + 78
        // * 168 = 13158. Callers must keep x below the width, because a larger x lands in the
        // padding or the next row instead of throwing.
        const size_t p = pixelOffset + size_t(height - 1 - y) * rowSize + size_t(x) * 3;
        // Pixels are stored blue, green, red, so the bytes are picked in reverse.
        return {uint8_t(bytes.at(p + 2)), uint8_t(bytes.at(p + 1)), uint8_t(bytes.at(p))};
    }
    // Both corners are included: 12, 6 to 42, 72 covers 31 * 67 pixels.
    template <typename Pred> int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

const Rgb kTableGreen{0, 128, 0};

// --- Pictures -------------------------------------------------------------------------

TEST(AssetFiles, EveryFileTheGameAndTheDesktopUseIsGenerated) {
    std::vector<std::string> names = AllPictureNames();
    for (const char* other :
         {"hit.wav", "win.wav", "lose.wav", "icons/blackjack.ico", "icons/blackjack.svg",
          "icons/blackjack-16.png", "icons/blackjack-32.png", "icons/blackjack-48.png",
          "icons/blackjack-64.png", "icons/blackjack-128.png", "icons/blackjack-256.png"})
        names.push_back(other);
    for (const std::string& name : names) {
        const fs::path path = AssetDir() / name;
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        // file_size throws for a missing file, so it is asked only once the file is known to
        // exist; the loop can then go on and report the other names too.
        if (fs::is_regular_file(path)) {
            EXPECT_GT(fs::file_size(path), 0u) << name;
        }
    }
}

TEST(CardPictures, AreWindowsBitmapsOfCardSizeWithA40ByteHeader) {
    for (const std::string& name : AllPictureNames()) {
        SCOPED_TRACE(name);
        const std::string b = ReadFile(AssetDir() / name);
        // 54 is the 14-byte file header plus the 40-byte one. It is asserted first, so that the
        // reads below stay inside the data.
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), b.size()) << "bfSize";
        EXPECT_EQ(U32(b, 14), 40u) << "header size";
        EXPECT_EQ(S32(b, 18), 55) << "width";
        EXPECT_EQ(S32(b, 22), 79) << "height, positive for bottom-up rows";
        EXPECT_EQ(U16(b, 26), 1u) << "planes";
        EXPECT_EQ(U16(b, 28), 24u) << "bits per pixel";
        EXPECT_EQ(U32(b, 30), 0u) << "uncompressed";
        const uint32_t offset = U32(b, 10);
        EXPECT_EQ(offset, 54u);
        // Rows of 55 pixels take 165 bytes, padded to 168.
        EXPECT_EQ(b.size(), offset + 168u * 79u);
    }
}

TEST(CardPictures, DenseVariantsAreTheSameDesignDrawnAtTwiceAndThriceTheSize) {
    for (const std::string& name : AllPictureNames()) {
        const Bitmap plain(AssetDir() / name);
        for (int scale : {2, 3}) {
            const std::string dense =
                name.substr(0, name.size() - 4) + "@" + std::to_string(scale) + "x.bmp";
            SCOPED_TRACE(dense);
            const Bitmap bmp(AssetDir() / dense);
            // The size must hold before the loops start, as they address pixels by it.
            ASSERT_EQ(bmp.width, 55 * scale);
            ASSERT_EQ(bmp.height, 79 * scale) << "positive for bottom-up rows";
            // Averaged back down to the plain picture's pixels, it differs from it only
            // where an edge falls inside a pixel.
            long difference = 0;
            // Counts blocks that hold more than one colour. Enlarging the plain picture by
            // repeating its pixels would pass the difference check but leave this at 0.
            long sharpPixels = 0;
            for (int y = 0; y < 79; ++y) {
                for (int x = 0; x < 55; ++x) {
                    int r = 0, g = 0, b = 0;
                    bool uniform = true;
                    const Rgb first = bmp.At(x * scale, y * scale);
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const Rgb c = bmp.At(x * scale + dx, y * scale + dy);
                            r += c.r;
                            g += c.g;
                            b += c.b;
                            uniform = uniform && c == first;
                        }
                    const int n = scale * scale;
                    const Rgb p = plain.At(x, y);
                    // The whole-number division drops less than 1 per channel, well within the
                    // tolerance. The sum runs over 55 * 79 * 3 = 13035 channel values, so a mean
                    // below 3 allows a total just under 39105.
                    difference +=
                        std::abs(r / n - p.r) + std::abs(g / n - p.g) + std::abs(b / n - p.b);
                    sharpPixels += uniform ? 0 : 1;
                }
            }
            // The back's lattice is finer than the plain picture's pixels, which blur it.
            const double tolerance = name == "closed.bmp" ? 20.0 : 3.0;
            EXPECT_LT(double(difference) / (55 * 79 * 3), tolerance)
                << "mean difference per channel";
            // Drawn at its own resolution, not the plain picture's pixels repeated: many
            // blocks hold an edge inside them.
            EXPECT_GT(sharpPixels, 40);
        }
    }
}

TEST(CardPictures, CornersShowTheTableGreenAndEdgesTheBorder) {
    for (const std::string& name : AllPictureNames()) {
        SCOPED_TRACE(name);
        const Bitmap bmp(AssetDir() / name);
        for (auto [x, y] : {std::pair{0, 0}, {54, 0}, {0, 78}, {54, 78}})
            EXPECT_EQ(bmp.At(x, y), kTableGreen) << x << "," << y;
        // The empty place has an outline of its own instead of a card's border; the test of the
        // back and the empty place looks at it.
        if (name == "no.bmp")
            continue;
        // A thin dark line along each edge, white just inside it.
        for (auto [x, y] : {std::pair{27, 0}, {27, 78}, {0, 39}, {54, 39}}) {
            const Rgb c = bmp.At(x, y);
            EXPECT_LT(c.r + c.g + c.b, 3 * 100) << "border at " << x << "," << y;
        }
        // One pixel in from the middle of an edge must already be pure white, so the border is one
        // pixel thick there.
        EXPECT_EQ(bmp.At(27, 1), (Rgb{255, 255, 255}));
        EXPECT_EQ(bmp.At(1, 39), (Rgb{255, 255, 255}));
    }
}

TEST(CardPictures, SuitColourShowsInTheIndexAtTopLeftAndBottomRightOnly) {
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            SCOPED_TRACE(CardName(suit, rank));
            const Bitmap bmp(AssetDir() / CardName(suit, rank));
            // Picks a function pointer, to be handed to Count as its test; the other colour
            // becomes the one that must not appear.
            const auto ink = IsRedSuit(suit) ? IsRedInk : IsDarkInk;
            const auto wrongInk = IsRedSuit(suit) ? IsDarkInk : IsRedInk;
            // Rank and suit at the top-left, the same turned round at the bottom-right; a
            // picture stored upside down or mirrored would put them in the other corners.
            EXPECT_GT(bmp.Count(2, 2, 10, 21, ink), 20) << "top-left index";
            // The top-left rectangle turned by 180 degrees, x to 54 - x and y to 78 - y: 2, 2
            // becomes 52, 76 and 10, 21 becomes 44, 57.
            EXPECT_GT(bmp.Count(44, 57, 52, 76, ink), 20) << "bottom-right index";
            EXPECT_EQ(bmp.Count(2, 2, 10, 21, wrongInk), 0) << "top-left index colour";
            EXPECT_EQ(bmp.Count(44, 57, 52, 76, wrongInk), 0) << "bottom-right index colour";
            EXPECT_EQ(bmp.Count(45, 2, 52, 21, ink), 0) << "top-right corner";
            EXPECT_EQ(bmp.Count(2, 57, 9, 76, ink), 0) << "bottom-left corner";
        }
    }
}

TEST(CardPictures, PipCardsCarryOnlyTheirSuitColourAndMorePipsMeanMoreInk) {
    for (int suit = 0; suit < 4; ++suit) {
        // Starts again for each suit, as ink is compared only within one. From 0, the two must
        // show at least one inked pixel.
        int previous = 0;
        for (int rank = 2; rank <= 10; ++rank) {
            SCOPED_TRACE(CardName(suit, rank));
            const Bitmap bmp(AssetDir() / CardName(suit, rank));
            const auto ink = IsRedSuit(suit) ? IsRedInk : IsDarkInk;
            const auto wrongInk = IsRedSuit(suit) ? IsDarkInk : IsRedInk;
            // The pip field between the indices.
            const int pips = bmp.Count(12, 4, 42, 74, ink);
            EXPECT_EQ(bmp.Count(12, 4, 42, 74, wrongInk), 0);
            EXPECT_GT(pips, previous) << "rank " << rank << " has no more ink than " << rank - 1;
            previous = pips;
        }
        // The ace's one large pip in the middle.
        const Bitmap ace(AssetDir() / CardName(suit, 1));
        const auto ink = IsRedSuit(suit) ? IsRedInk : IsDarkInk;
        EXPECT_TRUE(ink(ace.At(27, 39))) << CardName(suit, 1);
        // The rectangle holds 31 * 39 = 1209 pixels, so the ace's pip must fill about 15 percent
        // of it. The ace is left out of the rising count above, since its single pip is drawn
        // large.
        EXPECT_GT(ace.Count(12, 20, 42, 58, ink), 180) << CardName(suit, 1);
    }
}

TEST(CardPictures, FaceCardsHaveAPanelWithAFigureInColour) {
    const auto notWhite = [](Rgb c) { return c.r < 245 || c.g < 245 || c.b < 245; };
    // The gap between the strongest and the weakest channel: black, grey and white give about 0,
    // so outlines and shading do not count as colour.
    const auto vivid = [](Rgb c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100;
    };
    // Pixels in the rectangle counted below, 2077. A face card needs more than 1869 of them
    // tinted, a number card fewer than 692.
    const int panel = 31 * 67;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            SCOPED_TRACE(CardName(suit, rank));
            const Bitmap bmp(AssetDir() / CardName(suit, rank));
            const int tinted = bmp.Count(12, 6, 42, 72, notWhite);
            const int figure = bmp.Count(12, 6, 42, 72, vivid);
            if (rank >= 11) {
                EXPECT_GT(tinted, panel * 9 / 10) << "no panel";
                EXPECT_GT(figure, 400) << "no figure in colour";
            } else {
                EXPECT_LT(tinted, panel / 3) << "a number card is white";
            }
        }
    }
}

TEST(CardPictures, NoTwoPicturesAreAlike) {
    std::map<std::string, std::string> seen;
    for (const std::string& name : AllPictureNames()) {
        // Keyed by the file's content, with the name as value. emplace keeps the earlier entry, so
        // on a clash it->second names the first picture with those bytes. Two missing files both
        // read as empty and would clash too.
        const auto [it, inserted] = seen.emplace(ReadFile(AssetDir() / name), name);
        EXPECT_TRUE(inserted) << name << " is the same as " << it->second;
    }
}

TEST(CardPictures, TheBackIsABlueLatticeAndTheEmptyPlaceAGreenOutline) {
    const Bitmap back(AssetDir() / "closed.bmp");
    // The area is 47 by 71 pixels, and more than half must be blue. A bright lattice pixel may
    // count in both blue and light, so the two need not add up to the area.
    const int blue = back.Count(4, 4, 50, 74, [](Rgb c) { return c.b > 120 && c.b > c.r + 40; });
    const int light = back.Count(4, 4, 50, 74, [](Rgb c) { return c.b > 200 && c.r > 90; });
    EXPECT_GT(blue, 47 * 71 / 2);
    EXPECT_GT(light, 100) << "no lattice lines";

    const Bitmap empty(AssetDir() / "no.bmp");
    const Rgb inside = empty.At(27, 39);
    EXPECT_EQ(inside.r, 0);
    EXPECT_LT(inside.g, kTableGreen.g) << "the place is darker than the table";
    EXPECT_GT(inside.g, 60);
    const Rgb outline = empty.At(27, 1);
    // The sum must exceed 384. The table green sums to only 128, so an outline missing here would
    // fail.
    EXPECT_GT(outline.r + outline.g + outline.b, 3 * 128) << "a light outline";
    EXPECT_EQ(empty.Count(0, 0, 54, 78, [](Rgb c) { return c.r > 200 && c.b > 200; }), 0)
        << "nothing white on the empty place";
}

// --- Sounds -----------------------------------------------------------------------------

struct Wave {
    uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    std::vector<int16_t> samples;
    bool hasFormat = false, hasData = false;

    // Walks the chunks of a RIFF file. On a wrong header, or a chunk running past the end, it
    // returns early and leaves the flags of whatever it has not reached false, so callers must
    // check hasFormat and hasData before using the rest.
    explicit Wave(const std::string& b) {
        if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE" ||
            U32(b, 4) != b.size() - 8)
            return;
        for (size_t at = 12; at + 8 <= b.size();) {
            const std::string id = b.substr(at, 4);
            const uint32_t size = U32(b, at + 4);
            const size_t body = at + 8;
            if (body + size > b.size())
                return;
            // The fields read here reach up to byte 15 of the chunk; a longer one is accepted and
            // its extra bytes ignored.
            if (id == "fmt " && size >= 16) {
                format = U16(b, body);
                channels = U16(b, body + 2);
                rate = U32(b, body + 4);
                byteRate = U32(b, body + 8);
                blockAlign = U16(b, body + 12);
                bits = U16(b, body + 14);
                hasFormat = true;
            } else if (id == "data") {
                // Samples are taken as 16-bit whatever the format chunk says, so they mean
                // something only if bits is 16. An odd last byte is dropped.
                for (size_t i = 0; i + 1 < size; i += 2)
                    samples.push_back(int16_t(U16(b, body + i)));
                hasData = true;
            }
            // Chunks start at even offsets: one of 5 bytes is followed by a pad byte, so the walk
            // moves on by 6. Unknown chunks are skipped the same way.
            at = body + size + (size & 1);
        }
    }
    // Right for one channel only, as it does not divide by channels: 1600 samples at 8000 per
    // second give 0.2. A rate of 0, as in an unparsed file, gives 0 instead of a division by zero.
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
    int Peak() const {
        int p = 0;
        // Widened to int before abs, so that -32768 gives 32768, which 16 bits cannot hold.
        for (int16_t s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of SoundCase. Without
// it, failures would show the struct as raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class Sounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, AreMono16BitPcmOfSaneLengthAndLevel) {
    const SoundCase& c = GetParam();
    const Wave wave(ReadFile(AssetDir() / c.name));
    ASSERT_TRUE(wave.hasFormat && wave.hasData) << "not a RIFF WAVE file with fmt and data";
    EXPECT_EQ(wave.format, 1u) << "PCM";
    EXPECT_EQ(wave.channels, 1u);
    EXPECT_EQ(wave.bits, 16u);
    EXPECT_EQ(wave.blockAlign, 2u);
    EXPECT_GE(wave.rate, 8000u);
    // One channel of 2 bytes per sample, so the bytes per second are twice the rate.
    EXPECT_EQ(wave.byteRate, wave.rate * 2);
    EXPECT_GE(wave.seconds(), c.minSeconds);
    EXPECT_LE(wave.seconds(), c.maxSeconds);
    // Loud enough to hear, short of clipping: between -12 dBFS and -1 dBFS.
    EXPECT_GT(wave.Peak(), 8200);
    EXPECT_LT(wave.Peak(), 29200);
    // Starting and ending at silence, so that the sound does not click.
    ASSERT_FALSE(wave.samples.empty());
    // 330 is about 1 percent of full scale. front() and back() need at least one sample, hence the
    // assertion before them.
    EXPECT_LT(std::abs(int(wave.samples.front())), 330);
    EXPECT_LT(std::abs(int(wave.samples.back())), 330);
}

INSTANTIATE_TEST_SUITE_P(Generated, Sounds,
                         ::testing::Values(
                             // The card sound holds up the whole table while it plays.
                             SoundCase{"hit.wav", 0.03, 0.2}, SoundCase{"win.wav", 0.4, 1.5},
                             SoundCase{"lose.wav", 0.3, 1.2}),
                         [](const auto& info) {
                             // Test names may not hold a dot, so "hit.wav" becomes "hit".
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

// --- Icons ----------------------------------------------------------------------------

// The program file's icon: the design's two 16-colour images first, for the places that
// show the classic icon, then true colour for the large views of Explorer and the taskbar.
TEST(Icons, TheIconFileHoldsTheDesignsTwoThenTrueColourImages) {
    const std::string b = ReadFile(AssetDir() / "icons/blackjack.ico");
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u) << "icon, not cursor";
    // The order matters: image i of the file is compared with row i here.
    const struct {
        int size;
        int bits; // 32 at 256 pixels: a PNG image
    } expected[] = {{32, 4}, {16, 4}, {48, 32}, {256, 32}};
    ASSERT_EQ(U16(b, 4), std::size(expected));
    // The 6-byte header and four directory entries of 16 bytes make 70 bytes. From here on the
    // entries are indexed without bounds checks.
    ASSERT_GE(b.size(), 6 + 16 * std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const int w = expected[i].size;
        const int h = w;
        SCOPED_TRACE("image " + std::to_string(i) + ", " + std::to_string(w) + " pixels");
        const size_t e = 6 + 16 * i;
        // The size field is one byte, which cannot hold 256; the format writes 0 for it.
        EXPECT_EQ(uint8_t(b[e]), w == 256 ? 0 : w);
        EXPECT_EQ(uint8_t(b[e + 1]), w == 256 ? 0 : w);
        EXPECT_EQ(uint8_t(b[e + 2]), expected[i].bits == 4 ? 16 : 0) << "colour count";
        EXPECT_EQ(U16(b, e + 6), uint32_t(expected[i].bits)) << "bits per pixel";
        const uint32_t size = U32(b, e + 8);
        const uint32_t offset = U32(b, e + 12);
        // One side is widened to size_t, so that on a 64-bit build two large 32-bit values cannot
        // wrap to a small sum and pass.
        ASSERT_LE(size_t(offset) + size, b.size());
        if (w == 256) {
            EXPECT_EQ(b.substr(offset, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            // After the 8-byte signature come the length and name of the first chunk, 4 bytes
            // each, so width is at 16, height at 20 and the colour type at 25. There is no bitmap
            // header or mask to check, hence the continue.
            EXPECT_EQ(Be32(b, offset + 16), 256u);
            EXPECT_EQ(Be32(b, offset + 20), 256u);
            EXPECT_EQ(uint8_t(b[offset + 25]), 6) << "colour with alpha";
            continue;
        }
        // The image itself: header, the palette of a 16-colour image, colour bits, the mask.
        EXPECT_EQ(U32(b, offset), 40u);
        EXPECT_EQ(S32(b, offset + 4), w);
        EXPECT_EQ(S32(b, offset + 8), 2 * h) << "colour image and mask";
        EXPECT_EQ(U16(b, offset + 14), uint32_t(expected[i].bits));
        const uint32_t palette = expected[i].bits == 4 ? 16 * 4 : 0;
        // Rows are rounded up to 32 bits. At 32 pixels and 4 bits that is 16 bytes, plus 4 for the
        // mask row, so the image takes 40 + 64 + 20 * 32 = 744 bytes. At 48 pixels and 32 bits it
        // is 192 and 8, giving 9640.
        const uint32_t xorRow = (w * expected[i].bits + 31) / 32 * 4;
        const uint32_t andRow = (w + 31) / 32 * 4;
        EXPECT_EQ(size, 40 + palette + (xorRow + andRow) * h);
        // Transparent around the cards, opaque on them; a true-colour image's alpha agrees
        // with its mask.
        const size_t mask = offset + 40 + palette + xorRow * h;
        int transparent = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set bit
                // means transparent. y counts stored rows from the bottom, which does no harm, as
                // the colour rows run the same way.
                const int bit = (uint8_t(b[mask + size_t(y) * andRow + x / 8]) >> (7 - x % 8)) & 1;
                transparent += bit;
                if (expected[i].bits == 32) {
                    // Alpha is the fourth byte of a pixel. The pixels follow the header directly,
                    // because a 32-bit image has no palette.
                    const int alpha =
                        uint8_t(b[offset + 40 + size_t(y) * xorRow + size_t(4) * x + 3]);
                    ASSERT_EQ(bit, alpha < 128 ? 1 : 0) << x << "," << y;
                }
            }
        EXPECT_GT(transparent, 0);
        // Some pixels must be see-through, but fewer than half: at 32 by 32, from 1 to 511.
        EXPECT_LT(transparent, w * h / 2);
    }
}

TEST(Icons, ThemePngsHaveTheirNamedSize) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = "icons/blackjack-" + std::to_string(size) + ".png";
        SCOPED_TRACE(name);
        const std::string b = ReadFile(AssetDir() / name);
        // The 8-byte signature and the complete first chunk, 25 bytes, which holds every field
        // read below.
        ASSERT_GE(b.size(), 33u);
        EXPECT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(b.substr(12, 4), "IHDR");
        EXPECT_EQ(Be32(b, 16), uint32_t(size));
        EXPECT_EQ(Be32(b, 20), uint32_t(size));
        EXPECT_EQ(uint8_t(b[25]), 6) << "colour with alpha";
    }
    const std::string svg = ReadFile(AssetDir() / "icons/blackjack.svg");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg "), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

} // namespace
