#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/render/BandPool.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using RendererBandsTest = testing_support::EngineTest;

// Things that cross the edges of any band at fractional places: rounded cards, a bar and a ring
// partly filled, a bordered photo, text in two sizes with a colour emoji, a turned badge with
// its label, children of a rounded mask, and a translucent group over all of it.
struct Crossings {
    SceneObject *root, *card, *title;

    Crossings() {
        root = &ui::Root("Main").Stretch()->object();
        ui::Panel(*root, "Background").Stretch().Color("#FCFBF8");
        auto photo = std::make_shared<media::Texture>(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                photo->SetPixel(x, y, ((x / 6 + y / 6) % 2) ? 0xE0457AFFu : 0x9FD16680u);
        auto sprite = std::make_shared<media::Sprite>(media::Sprite::Whole(photo));
        auto c =
            ui::Image(*root, "Card", Color::Hex("#FFFFFF")).Size(960.3f, 611.7f).At(0.4f, 480.35f).Radius(48);
        card = &c->object();
        ui::Image(c, "Photo")
            .Size(230.5f, 230.5f)
            .At(-300, 90.2f)
            .Sprite(sprite, {48, 48})
            .Radius(60)
            .Border(7, Color::Hex("#059A9E"));
        title = &ui::Label(c, "Title", "What made you laugh this week? \xF0\x9F\x8E\xAC")
                     .Size(560, 240)
                     .At(150, 60.6f)
                     .FontSize(52)
                     .Bold()
                     .Wrap()
                     ->object();
        ui::Label(c, "Small", "Both of you answered").Size(800, 50).At(0, -230.3f).FontSize(27);
        auto bar =
            ui::Image(*root, "Bar", Color::Hex("#F0F0F0")).Size(900, 143.07f).At(0, -60.5f).Radius(71.5f);
        ui::Image(bar, "Fill", Color{0.02f, 0.6f, 0.62f, 0.35f}).Stretch().Radius(71.5f).Filled(0.63f);
        ui::Image(*root, "Ring", Color::Hex("#ED5863"))
            .Size(300, 300)
            .At(-250, -480.25f)
            .Radius(150)
            .Filled(0.7f, Image::FillMethod::Radial360, 2);
        auto badge = ui::Image(*root, "Badge", Color::Hex("#AFD038"))
                         .Size(260, 130)
                         .At(260, -470)
                         .Radius(30)
                         .Rotation(17);
        ui::Label(badge, "Count", "12 days").Size(240, 80).FontSize(40).Center();
        auto mask = ui::Image(*root, "Mask", Color::Hex("#1D1D1F"))
                        .Size(700, 320.6f)
                        .At(0, -820.45f)
                        .Radius(90)
                        .Clip();
        ui::Panel(mask, "Row").Size(900, 140).At(0, 110.3f).Color("#0F525B");
        ui::Label(mask, "Caption", "Keep your streak \xF0\x9F\x94\xA5")
            .Size(680, 120)
            .At(0, -60)
            .FontSize(60);
        ui::Panel(*root, "Dim").Size(1080, 700).At(0, -650).Color("#000000").Alpha(0.4f);
    }
};

const render::Surface& DrawLaidOut(render::Renderer& r, const Scene& scene) {
    LayoutRebuilder::RebuildAll();
    return r.Draw(scene);
}

// The same picture, to the byte, whatever the height of the bands the damage is drawn in and
// however many threads draw them: drawn from nothing three times (the later ones with what each
// thread kept of its shapes and pictures), and redrawn around a changed text and a moved card.
TEST_F(RendererBandsTest, EveryBandHeightAndThreadCountDrawsThePictureOfOneBand) {
    struct Case {
        int rows, helpers;
    };
    for (float scale : {0.37f, 1.0f}) {
        for (auto [rows, helpers] :
             {Case{1, 0}, Case{3, 3}, Case{16, 0}, Case{61, 2}, Case{0, -1}, Case{0, 0}}) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << ", bands of " << rows << " rows, " << helpers << " helpers");
            Crossings screen;
            render::Renderer banded(scale), whole(scale);
            banded.bandRows = rows;
            banded.helperThreads = helpers;
            whole.bandRows = 1 << 20;
            whole.helperThreads = 0;
            const std::function<void()> changes[] = {
                [&] { banded.Invalidate(), whole.Invalidate(); },
                [&] { banded.Invalidate(), whole.Invalidate(); },
                [&] { screen.title->GetComponent<Label>()->SetText("A walk after dinner \xF0\x9F\x8C\x99"); },
                [&] { screen.card->Rect().anchoredPosition.y -= 41.3f; },
                [] {},
            };
            int step = 0;
            for (const auto& change : changes) {
                const render::Surface& a = DrawLaidOut(banded, scene());
                const render::Surface& b = DrawLaidOut(whole, scene());
                EXPECT_EQ(banded.damage().h, whole.damage().h) << "step " << step;
                EXPECT_TRUE(a.pixels() == b.pixels()) << "step " << step++;
                change();
                Step();
            }
            Destroy(screen.root);
            Step();
        }
    }
}

// A glyph cache that fills up in the middle of a frame starts again and lets go of the glyphs
// met before: the frame is still drawn whole, with every glyph.
TEST_F(RendererBandsTest, AGlyphCacheStartingAgainInTheMiddleOfAFrameLosesNoGlyph) {
    Crossings screen;
    render::Renderer first(0.37f);
    first.helperThreads = 0;
    const std::vector<uint8_t> expected = DrawLaidOut(first, scene()).pixels();
    render::GlyphCache& cache = render::GlyphCache::Get();
    cache.Clear();
    // Tiny glyphs of every phase, until only a few of the frame's glyphs fit.
    for (unsigned g = 1; cache.size() < render::GlyphCache::kMaxGlyphs - 4; ++g)
        cache.Find(Face::InterRegular, 3.f + static_cast<float>(g / 1024), g % 1024, static_cast<int>(g % 4));
    render::Renderer again(0.37f);
    const render::Surface& drawn = DrawLaidOut(again, scene());
    EXPECT_LT(cache.size(), render::GlyphCache::kMaxGlyphs - 4) << "the cache started again";
    EXPECT_TRUE(drawn.pixels() == expected);
}

// Round after round, every band is handed out exactly once, to the calling thread (0) or to a
// helper (always the same number on one thread), and Run returns only once all are drawn.
TEST(BandPool, HandsOutEveryBandOnceARoundAndWaitsForAll) {
    render::BandPool pool(3);
    for (int round = 0; round < 200; ++round) {
        const int count = std::array{0, 1, 2, 7, 39}[round % 5];
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        std::atomic<bool> badThread{false};
        std::mutex mutex;
        std::map<std::thread::id, int> numbers;
        pool.Run(count, [&](int band, int thread) {
            if (thread < 0 || thread > 3) badThread = true;
            {
                std::lock_guard lock(mutex);
                if (numbers.try_emplace(std::this_thread::get_id(), thread).first->second != thread)
                    badThread = true;
            }
            calls[static_cast<size_t>(band)].fetch_add(1);
        });
        for (int band = 0; band < count; ++band)
            ASSERT_EQ(calls[static_cast<size_t>(band)].load(), 1) << "round " << round << ", band " << band;
        ASSERT_FALSE(badThread) << "round " << round;
    }
}

}  // namespace
