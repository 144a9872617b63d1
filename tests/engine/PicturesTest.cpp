// Outline pictures: SVG documents and icon glyphs rasterised at the size they are shown at and
// kept per size, the illustration folder with its placeholder, and borders and tints of images.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/media/ArtLibrary.h"
#include "engine/media/IconFont.h"
#include "engine/media/IconSet.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/SvgPicture.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;
using media::Texture;

namespace {

// A picture that records the sizes it is asked to rasterise and fills them with one colour.
class Recording final : public media::VectorPicture {
  public:
    explicit Recording(Vec2 size) : size_(size) {}
    Vec2 NaturalSize() const override { return size_; }
    // Mutable because Rasterise is const. An entry appears only when a raster is really made, so
    // the list's length also shows how often a kept one served.
    mutable std::vector<std::pair<int, int>> asked;

  protected:
    std::optional<Texture> Rasterise(int w, int h) const override {
        asked.emplace_back(w, h);
        // The raster has exactly the size asked for, so a test can read the size chosen by the
        // caller from the result.
        return Texture(w, h, 0x3366CCFFu);
    }

  private:
    Vec2 size_;
};

// Splits a pixel with red in the top byte and alpha in the lowest: 0x3366CCFF gives 51, 102, 204
// and 255.
std::array<int, 4> Channels(std::uint32_t rgba) {
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
            static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF)};
}

// The slack is in levels of 0 to 255 and leaves room for rounding while rasterising or blending;
// flat fills are checked with a slack of 1.
void ExpectNear(std::array<int, 4> got, std::array<int, 4> want, int slack = 3) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], slack) << "channel " << i;
}

std::filesystem::path TempFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read on return. A file of the same name is overwritten.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(VectorPicture, KeepsRastersPerSizeAndCapsTheSide) {
    struct Ask {
        int w, h, maxSide;
        std::pair<int, int> drawn;  // the raster handed back
        int rasterisations;         // in total after this request
    };
    // One picture, asked in this order.
    const Ask asks[] = {
        {200, 100, 2048, {200, 100}, 1},       // first size: rasterised
        {200, 100, 2048, {200, 100}, 1},       // again: kept
        {190, 95, 2048, {200, 100}, 1},        // a little smaller (a pressed button): the kept one serves
        {150, 75, 2048, {150, 75}, 2},         // much smaller: its own raster
        {201, 100, 2048, {201, 100}, 3},       // larger, even by a pixel: never drawn up from a smaller one
        {5000, 2500, 1024, {1024, 512}, 4},    // past the cap: the aspect kept at the cap
        {9000, 9000, 99999, {2048, 2048}, 5},  // no cap above the largest side
    };
    // One picture serves all the rows, so each count includes the earlier ones and reordering the
    // rows would change them. 190 of 200 is close enough to reuse the kept raster, while 150 of
    // 200 is not.
    auto picture = std::make_shared<Recording>(Vec2{200, 100});
    for (const Ask& a : asks) {
        SCOPED_TRACE(testing::Message() << a.w << "x" << a.h);
        // The cap scales both sides by one factor: 5000 x 2500 at 1024 becomes 1024 x 512. The
        // shape comes from the request and not from the natural size, as 9000 x 9000 gives a
        // square.
        auto raster = picture->RasterAt(a.w, a.h, a.maxSide);
        ASSERT_TRUE(raster);
        EXPECT_EQ(std::make_pair(raster->Width(), raster->Height()), a.drawn);
        EXPECT_EQ(picture->rasterisations(), a.rasterisations);
    }
    // A side of zero gives no raster and is no error to recover from.
    EXPECT_FALSE(picture->RasterAt(0, 10));
}

TEST(VectorPicture, ForgetsTheLeastRecentlyUsedSize) {
    auto picture = std::make_shared<Recording>(Vec2{100, 100});
    // Asks for exactly kKeptSizes sizes, 10, 20, 30 and so on, which fills the store without
    // pushing anything out. Going upwards matters, since a kept raster never serves a larger
    // request.
    for (int size = 10; size < 10 + 10 * media::VectorPicture::kKeptSizes; size += 10)
        picture->RasterAt(size, size);
    picture->RasterAt(10, 10);  // still kept: used again, so 20 is now the oldest
    int made = picture->rasterisations();
    // One size too many, so the oldest, 20, has to make room. Asking for 10 again then costs
    // nothing, which accounts for made + 1.
    picture->RasterAt(500, 500);
    picture->RasterAt(10, 10);
    EXPECT_EQ(picture->rasterisations(), made + 1);
    // 20 was dropped and has to be made again. The kept 30 does not stand in for it, being too
    // much larger.
    picture->RasterAt(20, 20);
    EXPECT_EQ(picture->rasterisations(), made + 2);
}

TEST(SvgPicture, ReadsItsSizeAndDrawsStraightAlphaColours) {
    auto svg = media::SvgPicture::FromData(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">)"
        R"(<rect width="20" height="20" fill="#059A9E"/><rect x="20" width="20" height="20" fill="#FF9776" )"
        R"(opacity="0.5"/></svg>)");
    ASSERT_TRUE(svg.Ok()) << svg.error;
    // The result holds a pointer to the picture, hence the two dereferences.
    auto& picture = **svg.value;
    EXPECT_EQ(picture.NaturalSize(), (Vec2{40, 20}));
    // Drawn at twice its size: the colours stay the document's, not darkened by premultiplying.
    auto raster = picture.RasterAt(80, 40);
    ASSERT_TRUE(raster);
    // At 80 x 40 each rectangle covers 40 columns, so x = 20 and x = 60 are their middles, far
    // from the shared edge where colours mix.
    ExpectNear(Channels(raster->PixelAt(20, 20)), {0x05, 0x9A, 0x9E, 255});
    // Half opacity shows in alpha alone, as 128. A premultiplied pixel would have red near 0x80
    // and not 0xFF.
    ExpectNear(Channels(raster->PixelAt(60, 20)), {0xFF, 0x97, 0x76, 128});
}

TEST(SvgPicture, RefusesWhatIsNotADrawableDocument) {
    const char* cases[] = {
        "", "not a picture at all",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)",  // no size
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)",        // cut off
    };
    // Each text has to fail with a reason, not come back as an empty picture.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto svg = media::SvgPicture::FromData(text);
        EXPECT_FALSE(svg.Ok());
        EXPECT_FALSE(svg.error.empty());
    }
    EXPECT_FALSE(media::SvgPicture::Load("/no/such/picture.svg").Ok());
}

TEST(SvgPicture, PullsInNoOtherFile) {
    // A picture file beside the document, which the document names by absolute path.
    auto png = std::filesystem::temp_directory_path() / "velmor_svg_neighbour.png";
    {
        // A solid red opaque neighbour: if the document did pull it in, the pixel checked at the
        // end would have alpha 255 and not 0.
        auto bytes = media::EncodePng(Texture(8, 8, 0xFF0000FFu));
        ASSERT_TRUE(bytes.Ok());
        std::ofstream(png, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.value->data()),
                   static_cast<long>(bytes.value->size()));
    }
    auto path =
        TempFile("velmor_svg_reference.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                 R"(width="8" height="8"><image width="8" height="8" xlink:href="file://)" +
                     png.string() + R"("/></svg>)");
    auto svg = media::SvgPicture::Load(path);
    // The document itself still loads; the reference is left undrawn and does not make the whole
    // picture fail.
    ASSERT_TRUE(svg.Ok()) << svg.error;
    auto raster = (*svg.value)->RasterAt(8, 8);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->PixelAt(4, 4) & 0xFF, 0u);
}

TEST(ArtLibrary, APictureThatDoesNotLoadIsALoggedPlaceholder) {
    testing_support::Harness harness;
    auto folder = std::filesystem::temp_directory_path() / "velmor_art_library";
    std::filesystem::create_directories(folder / "set");
    std::ofstream(folder / "set/good.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10" fill="#AFD038"/></svg>)";
    std::ofstream(folder / "set/broken.svg") << "<svg";
    const Color mist = Color::Hex("#8F9D9D");
    // The second argument is the colour that placeholders are filled with.
    media::ArtLibrary art(folder, mist);

    auto good = art.Picture("set/good");
    ASSERT_TRUE(good && good->vector);
    EXPECT_TRUE(art.Has("set/good"));
    EXPECT_EQ(good->vector->NaturalSize(), (Vec2{30, 10}));
    // The same pointer comes back, so a picture is loaded once and shared between its users.
    EXPECT_EQ(art.Picture("set/good").get(), good.get());

    // The third name leads back to the good file, yet it is refused because it leaves the folder
    // on the way. Absolute and empty names are refused as well, so the folder bounds what can be
    // loaded.
    for (const char* name :
         {"set/broken", "set/missing", "../velmor_art_library/set/good", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        // The log collects over all the names, so each turn compares with its own starting count.
        auto before = harness.log.Count("[art]", LogLevel::Error);
        auto sprite = art.Picture(name);
        ASSERT_TRUE(sprite && sprite->vector);
        EXPECT_FALSE(art.Has(name));
        EXPECT_EQ(sprite->vector->NaturalSize(),
                  (Vec2{media::ArtLibrary::kPlaceholderSize, media::ArtLibrary::kPlaceholderSize}));
        // The placeholder is a vector picture too, so callers can rasterise it at any size without
        // a special case.
        auto raster = sprite->vector->RasterAt(4, 4);
        ExpectNear(Channels(raster->PixelAt(2, 2)), {0x8F, 0x9D, 0x9D, 255}, 1);
        // Logged once, however often it is asked for.
        EXPECT_EQ(harness.log.Count("[art]", LogLevel::Error), before + 1);
    }
}

TEST(IconFont, FindsGlyphsByNameAndDrawsThemTinted) {
    media::IconFont font;
    ASSERT_TRUE(font.Ok()) << font.error();
    EXPECT_EQ(font.CodePoint("favorite"), std::optional<char32_t>(0xE87D));
    EXPECT_FALSE(font.CodePoint("no_such_glyph"));
    // An unknown name gives a null sprite here. Standing in for it is left to the icon set, tested
    // further down.
    EXPECT_FALSE(font.Icon("no_such_glyph", 48, Color::White()));

    // "stop" is a filled square in the middle of the icon's box.
    const Color teal = Color::Hex("#059A9E");
    auto icon = font.Icon("stop", 48, teal);
    ASSERT_TRUE(icon && icon->vector);
    EXPECT_EQ(icon->vector->NaturalSize(), (Vec2{48, 48}));
    // One side is below the natural 48 and one above it. The centre has to carry the full tint
    // while points near two opposite corners stay clear, which shows that the glyph keeps its
    // margins at either size.
    for (int side : {24, 96}) {
        SCOPED_TRACE(side);
        auto raster = icon->vector->RasterAt(side, side);
        ASSERT_TRUE(raster);
        ExpectNear(Channels(raster->PixelAt(side / 2, side / 2)), {0x05, 0x9A, 0x9E, 255});
        EXPECT_EQ(raster->PixelAt(1, 1) & 0xFF, 0u);
        EXPECT_EQ(raster->PixelAt(side - 2, side - 2) & 0xFF, 0u);
    }
}

// A screen built again (a panel made anew on each opening) finds its icons rasterised: one picture
// per glyph, size and tint, each caller with a sprite of its own.
TEST(IconFont, ASecondAskForTheSameIconSharesItsRasters) {
    media::IconFont font;
    ASSERT_TRUE(font.Ok()) << font.error();
    const Color ink = Color::Hex("#1D1D1F");
    auto first = font.Icon("close", 48, ink);
    ASSERT_TRUE(first && first->vector);
    // Rasterises the first picture at 72 beforehand. Whoever shares it later finds that size
    // ready, and this is what the counts below rely on.
    ASSERT_TRUE(first->vector->RasterAt(72, 72));
    struct Ask {
        const char* what;
        const char* name;
        float size;
        Color tint;
        bool shared;
    };
    // Each row after the first differs from the original request in one respect, so a property
    // forgotten in the lookup would show up as wrong sharing. The last row changes alpha only.
    for (const Ask& a :
         {Ask{"the same", "close", 48, ink, true}, Ask{"another glyph", "stop", 48, ink, false},
          Ask{"another size", "close", 56, ink, false},
          Ask{"another tint", "close", 48, Color::Hex("#059A9E"), false},
          Ask{"another alpha", "close", 48, Color{ink.r, ink.g, ink.b, 0.5f}, false}}) {
        SCOPED_TRACE(a.what);
        auto again = font.Icon(a.name, a.size, a.tint);
        ASSERT_TRUE(again && again->vector);
        EXPECT_NE(again.get(), first.get()) << "a sprite of its own";
        EXPECT_EQ(again->vector == first->vector, a.shared);
        const int made = again->vector->rasterisations();
        again->vector->RasterAt(72, 72);
        // A shared picture already has its 72-pixel raster, so the count stays; a separate picture
        // has to make one and goes up by one.
        EXPECT_EQ(again->vector->rasterisations(), a.shared ? made : made + 1);
    }
}

TEST(IconFont, ReadsTheNameToCodePointList) {
    // Five entries go in and three come out. "zz" is not hexadecimal, and 0x1234567 lies above
    // 0x10FFFF, the last code point. Upper and lower case digits are accepted, as are spaces
    // around the colon.
    auto map = media::IconFont::ParseCodepoints(
        "$m: map-merge((\n\t\"10k\": e951,\n\t\"favorite\": E87D,\n\t\"bad\": zz,\n\t\"huge\": 1234567,\n"
        "\t\"spaced\" :  f8eb,\n), $m);");
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("10k"), 0xE951u);
    EXPECT_EQ(map.at("favorite"), 0xE87Du);
    EXPECT_EQ(map.at("spaced"), 0xF8EBu);
}

TEST(IconSet, NamesIconsByTheAppsNamesAndStandsInForAMissingOne) {
    testing_support::Harness harness;
    // The table maps the app's names to glyph names. "ghost" is listed but its glyph is not in the
    // font, so being in the table is not enough for Has.
    auto table = TempFile("velmor_icons.json", R"({"love": "favorite", "ghost": "no_such_glyph"})");
    media::IconSet icons(table, std::make_shared<const media::IconFont>(), Color::Hex("#8F9D9D"));
    EXPECT_TRUE(icons.Has("love"));
    EXPECT_EQ(icons.GlyphOf("love"), "favorite");
    EXPECT_FALSE(icons.Has("ghost"));
    auto raster = icons.Icon("love", 40, Color::White())->vector->RasterAt(40, 40);
    EXPECT_EQ(raster->PixelAt(20, 20) & 0xFF, 255u);
    for (const char* name : {"ghost", "unknown", "unknown"}) {
        auto stand_in = icons.Icon(name, 40, Color::White());
        ASSERT_TRUE(stand_in && stand_in->vector);
        ExpectNear(Channels(stand_in->vector->RasterAt(4, 4)->PixelAt(0, 0)), {0x8F, 0x9D, 0x9D, 255}, 1);
    }
    // Three requests but two names: the repeated "unknown" is logged only once.
    EXPECT_EQ(harness.log.Count("[icons] no icon", LogLevel::Error), 2);
}

// Adds nothing of its own; it gives these tests the engine's scene under a separate suite name.
class OutlineDrawing : public testing_support::EngineTest {};

TEST_F(OutlineDrawing, IsRasterisedAtTheShownSizeNoLargerThanTheCap) {
    struct Case {
        float scale;
        Vec2 size;                  // the image's rectangle in reference units
        std::pair<int, int> asked;  // the raster's pixels
    };
    // The cap is 2048 reference units a side, turned into pixels by the scale: 1024 at 0.5 and
    // 2048 at 1. So 3000 x 1500 units, which is 1500 x 750 pixels, comes down to 1024 x 512.
    const Case cases[] = {
        {0.5f, {400, 200}, {200, 100}},
        {0.25f, {400, 200}, {100, 50}},
        {0.5f, {3000, 1500}, {1024, 512}},  // 1500 x 750 pixels would be over 2048 reference units a side
        {1.0f, {4096, 1024}, {2048, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // The natural size equals the wanted rectangle, so NativeSize below gives the image
        // exactly that size.
        auto picture = std::make_shared<Recording>(c.size);
        auto sprite = std::make_shared<media::Sprite>(media::Sprite::Outline(picture));
        SceneObject& root = ui::Root("Main").Stretch();
        ui::Image(root, "Art").Sprite(sprite).NativeSize();
        render::Draw(scene(), c.scale);
        // The second draw must find the raster of the first, which is why a single request is
        // expected after two frames.
        render::Draw(scene(), c.scale);
        ASSERT_EQ(picture->asked.size(), 1u);
        EXPECT_EQ(picture->asked[0], c.asked);
        Destroy(root);
        Step();
    }
}

TEST_F(OutlineDrawing, BordersLieInsideTheRoundedCornersAndSpritesTakeTheImageTint) {
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color("#FFFFFF");
    auto white =
        std::make_shared<media::Sprite>(media::Sprite::Whole(std::make_shared<Texture>(4, 4, 0xFFFFFFFFu)));
    // 400 x 400 units at 0.5: pixels 170..370 across, 485..685 down, corners of 50 px, a 20 px border.
    ui::Image(root, "Photo", Color::Hex("#FF9776"))
        .Sprite(white)
        .Size(400, 400)
        .Radius(100)
        .Border(40, "#0F525B");
    auto s = render::Draw(scene(), 0.5f);
    // Turns the float channels back into bytes. Alpha is fixed at 255, so only the colour is
    // compared.
    auto at = [&](int x, int y) {
        Color c = s.PixelAt(x, y);
        return std::array<int, 4>{static_cast<int>(std::lround(c.r * 255)),
                                  static_cast<int>(std::lround(c.g * 255)),
                                  static_cast<int>(std::lround(c.b * 255)), 255};
    };
    const std::array<int, 4> deep{0x0F, 0x52, 0x5B, 255}, coral{0xFF, 0x97, 0x76, 255},
        paper{255, 255, 255, 255};
    struct Point {
        int x, y;
        std::array<int, 4> want;
        const char* where;
    };
    // The upper left corner's arc is centred on (220, 535) with an outer radius of 50 and an inner
    // one of 30. The point (191, 506) is about 41 away and falls in the band, (205, 520) is about
    // 21 away and inside it, and (175, 490) is about 64 away and outside the shape.
    const Point points[] = {
        {270, 585, coral, "the middle: the white sprite in the image's tint"},
        {180, 585, deep, "the left edge's band"},
        {270, 676, deep, "the bottom edge's band"},
        {175, 490, paper, "outside the rounded corner: nothing drawn"},
        {191, 506, deep, "on the corner's diagonal, inside the band"},
        {205, 520, coral, "past the band's rounded inner edge"},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        ExpectNear(at(p.x, p.y), p.want);
    }
}
