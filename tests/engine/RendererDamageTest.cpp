/*
 * Checks that drawing less still gives the same picture: a renderer that redraws only a changed
 * region, or skips pixels hidden under opaque shapes, is compared byte for byte with one that does
 * the full work. Screen builds the scene and hands out pointers to the parts that the tests
 * change, and DrawLaidOut brings the layout up to date before it draws. A renderer remembers what
 * it drew last, so the order of draws decides what damage() reports, and a new renderer starts
 * with a whole picture.
 */
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/media/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using RendererDamageTest = testing_support::EngineTest;

// A screen of the usual kind: background, a card with a photo and two labels, a clipped list,
// a badge turned a little, and a caption over a translucent group.
struct Screen {
    SceneObject* root;
    // Shared with the sprite, so that a test can change a pixel of a picture already on the
    // screen.
    std::shared_ptr<media::Texture> photo;
    // Plain pointers into the tree under root, not to be used once root is destroyed.
    SceneObject *card, *name, *text, *avatar, *row, *badge, *group;

    Screen() {
        root = &ui::Root("Main").Stretch()->object();
        // Has to stay the first child: the tests take the page away with GetChild(0).
        ui::Panel(*root, "Background").Stretch().Color("#FCFBF8");
        photo = std::make_shared<media::Texture>(64, 64);
        // A checkerboard of 8-pixel tiles. Pixel (30, 30), which a test overwrites later, is in
        // tile column 3 and row 3; 3 + 3 is even, so it starts as 0xFFD166FF and the new value is
        // a real change.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                photo->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xE0457AFFu : 0xFFD166FFu);
        auto sprite = std::make_shared<media::Sprite>(media::Sprite::Whole(photo));
        auto c = ui::Image(*root, "Card", Color::Hex("#FFFFFF")).Size(980, 300).At(0, 600).Radius(32);
        card = &c->object();
        avatar =
            &ui::Image(c, "Avatar").Size(200, 200).At(-340, 0).Sprite(sprite, {64, 64}).Radius(100)->object();
        name = &ui::Label(c, "Name", "Question of the day")
                    .Size(600, 70)
                    .At(100, 50)
                    .FontSize(44)
                    .Bold()
                    ->object();
        text = &ui::Label(c, "Text", "What made you laugh this week?")
                    .Size(600, 60)
                    .At(100, -40)
                    .FontSize(32)
                    ->object();
        auto list = ui::Panel(*root, "List").Size(800, 400).At(0, -100).Color("#F0F0F0").Clip();
        row = &ui::Panel(list, "Row").Size(700, 150).At(0, 150).Color("#059A9E")->object();
        badge = &ui::Image(*root, "Badge", Color::Hex("#ED5863"))
                     .Size(120, 120)
                     .At(300, -600)
                     .Radius(20)
                     .Rotation(15)
                     ->object();
        // Alpha also provides the AlphaGroup component that one of the changes fades to 0.2.
        auto g = ui::Panel(*root, "Group").Size(900, 200).At(0, -900).Color("#AFD038").Alpha(0.6f);
        group = &g->object();
        ui::Label(g, "Caption", "Keep your streak").Size(800, 80).FontSize(40).Center();
    }
};

// Rebuilds the layout first, so that a changed text or position is drawn where it now belongs. The
// surface comes back by reference, without a copy, so two pictures are compared by drawing them
// with two renderers.
const render::Surface& DrawLaidOut(render::Renderer& r, const Scene& scene) {
    LayoutRebuilder::RebuildAll();
    return r.Draw(scene);
}

// Each change is drawn by a renderer that drew the screen before it (and redraws only what
// changed) and by one drawing from nothing: the pictures are the same to the byte.
TEST_F(RendererDamageTest, ARedrawOfWhatChangedEqualsADrawFromNothing) {
    struct Case {
        const char* change;
        std::function<void(Screen&, render::Renderer&)> apply;
        bool small;  // the redrawn part is a small share of the picture
    };
    const Case cases[] = {
        {"nothing", [](Screen&, render::Renderer&) {}, true},
        {"a label's text",
         [](Screen& s, render::Renderer&) { s.name->GetComponent<Label>()->SetText("Answered!"); }, true},
        {"a label's colour",
         [](Screen& s, render::Renderer&) { s.text->GetComponent<Label>()->color = Color::Hex("#ED5863"); },
         true},
        {"a card moved", [](Screen& s, render::Renderer&) { s.card->Rect().anchoredPosition.y -= 37.5f; },
         false},
        {"a picture's pixels", [](Screen& s, render::Renderer&) { s.photo->SetPixel(30, 30, 0x0F525BFFu); },
         true},
        {"a row scrolled under its clip",
         [](Screen& s, render::Renderer&) { s.row->Rect().anchoredPosition.y += 120; }, true},
        {"the badge turned", [](Screen& s, render::Renderer&) { s.badge->Rect().localRotation = 40; }, true},
        {"a group faded",
         [](Screen& s, render::Renderer&) { s.group->GetComponent<AlphaGroup>()->alpha = 0.2f; }, true},
        {"a picture hidden", [](Screen& s, render::Renderer&) { s.avatar->SetActive(false); }, false},
        {"the background colour",
         [](Screen& s, render::Renderer& r) {
             // The page panel is stretched over the whole screen, so the renderer's own background
             // colour shows only once the panel is gone.
             Destroy(s.root->GetChild(0)), r.background = Color::Hex("#1D1D1F");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Screen screen;
        render::Renderer kept(0.25f), fresh(0.25f);
        // Only this renderer sees the screen before the change; the other has nothing to build on
        // and must draw everything.
        DrawLaidOut(kept, scene());
        Step();
        c.apply(screen, kept);
        // A change may set the background on the kept renderer alone, and without this copy the
        // two pictures would differ for that reason.
        fresh.background = kept.background;
        Step();
        const render::Surface& redrawn = DrawLaidOut(kept, scene());
        const render::Surface& whole = DrawLaidOut(fresh, scene());
        ASSERT_EQ(redrawn.pixels().size(), whole.pixels().size());
        EXPECT_TRUE(redrawn.pixels() == whole.pixels());
        const render::PixelRect d = kept.damage();
        const float share = d.Empty() ? 0 : d.w * d.h / (whole.width() * whole.height());
        if (c.small) {
            EXPECT_LT(share, 0.1f) << "redrew " << d.x << "," << d.y << " " << d.w << "x" << d.h;
        }
        // The cases share one scene, so this screen has to go before the next one is built.
        Destroy(screen.root);
        Step();
    }
}

TEST_F(RendererDamageTest, AFrameWhereNothingMovedDrawsNothingAndOneLabelRedrawsAroundIt) {
    Screen screen;
    render::Renderer r(0.5f);
    DrawLaidOut(r, scene());
    EXPECT_FALSE(r.damage().Empty()) << "the first picture is drawn whole";
    // Nothing was changed since the first draw, so this one must report empty damage: damage()
    // describes the latest draw and does not add up.
    DrawLaidOut(r, scene());
    EXPECT_TRUE(r.damage().Empty());
    screen.name->GetComponent<Label>()->SetText("Answered together");
    DrawLaidOut(r, scene());
    const render::PixelRect d = r.damage();
    const render::PixelRect label = r.ToPixels(screen.name->Rect().WorldRect());
    // The damage has to enclose the label's whole rectangle, since the old text must be wiped as
    // well as the new one drawn. It may be larger, but must stay under four times the label's
    // area, for example twice its width and a little less than twice its height.
    EXPECT_LE(d.x, label.x);
    EXPECT_LE(d.y, label.y);
    EXPECT_GE(d.right(), label.right());
    EXPECT_GE(d.bottom(), label.bottom());
    EXPECT_LT(d.w * d.h, 4 * label.w * label.h) << "only around the label";
}

// What a plain opaque shape drawn later covers whole is left out of everything under it, and the
// picture is the same to the byte as one drawing every pixel of everything; a cover that lets
// anything through hides nothing. Each cover is drawn over the screen, with and without the page
// behind it, then a label under it changes.
TEST_F(RendererDamageTest, WhatAnOpaqueShapeCoversIsLeftOutAndThePictureStaysTheSame) {
    struct Case {
        const char* cover;
        std::function<void(SceneObject&)> make;  // on a parent over the whole screen
        bool hides;
    };
    const Case cases[] = {
        {"a card with rounded corners",
         [](SceneObject& p) {
             // Fractional size and position put the edges inside pixels, where the cover is
             // blended with what lies beneath and so must not hide it.
             ui::Image(p, "Cover", Color::Hex("#FFFFFF")).Size(900.4f, 700).At(0.3f, 480.7f).Radius(48);
         },
         true},
        {"a pill over the list",
         [](SceneObject& p) {
             ui::Image(p, "Cover", Color::Hex("#FCFBF8")).Size(700, 143.07f).At(0, -60.5f).Radius(71.5f);
         },
         true},
        {"a square band over the caption",
         [](SceneObject& p) { ui::Panel(p, "Cover").Size(1080, 150).At(0, -900).Color("#0F525B"); }, true},
        {"a translucent card",
         [](SceneObject& p) {
             // One hundredth short of opaque is enough to let the page through, so nothing may be
             // skipped.
             ui::Image(p, "Cover", Color{1, 1, 1, 0.99f}).Size(900, 700).At(0, 480);
         },
         false},
        {"a card in a faded group",
         [](SceneObject& p) {
             // The cover's own colour is opaque; the 0.9 comes from its parent, so the test fails
             // if only the shape's own alpha is looked at.
             ui::Panel(ui::Panel(p, "Fade").Stretch().Alpha(0.9f), "Cover")
                 .Size(900, 700)
                 .At(0, 480)
                 .Color("#FFFFFF");
         },
         false},
        {"a turned card",
         [](SceneObject& p) { ui::Panel(p, "Cover").Size(900, 700).At(0, 480).Color("#FFFFFF").Rotation(2); },
         false},
        {"a partly filled bar",
         [](SceneObject& p) {
             // An opaque colour with 0.6 of the shape filled leaves the rest of its rectangle
             // undrawn.
             ui::Image(p, "Cover", Color::Hex("#059A9E")).Size(900, 700).At(0, 480).Filled(0.6f);
         },
         false},
        {"a card inside a rounded mask",
         [](SceneObject& p) {
             // The cover is opaque and smaller than its mask, 900 by 700 in 1000 by 800, yet it is
             // expected to hide nothing. The mask is half transparent, so it adds no hidden pixels
             // of its own.
             auto mask =
                 ui::Image(p, "Mask", Color{1, 1, 1, 0.5f}).Size(1000, 800).At(0, 480).Radius(40).Clip();
             ui::Panel(mask, "Cover").Size(900, 700).Color("#ED5863");
         },
         false},
    };
    for (const auto& c : cases) {
        for (bool page : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.cover << (page ? " over the page" : " over the background"));
            Screen screen;
            if (!page) Destroy(screen.root->GetChild(0));
            Step();
            // Drawn before the cover exists, this gives the count of hidden pixels that the cover
            // has to exceed.
            render::Renderer alone(0.37f);
            DrawLaidOut(alone, scene());  // the screen's own cards hide some of the page
            // The cover gets a root of its own, so destroying the screen's root would not remove
            // it.
            c.make(ui::Root("Over").Stretch().Canvas(1).object());
            Step();
            // Both renderers start new, so step 0 draws the whole picture with the cover in place
            // and step 1 redraws after the label changes.
            render::Renderer skipping(0.37f), painting(0.37f);
            painting.skipHidden = false;
            // Both need the same colour, which shows wherever the page has been removed.
            skipping.background = painting.background = Color::Hex("#1D1D1F");
            for (int step = 0; step < 2; ++step) {
                const render::Surface& a = DrawLaidOut(skipping, scene());
                const render::Surface& b = DrawLaidOut(painting, scene());
                EXPECT_TRUE(a.pixels() == b.pixels()) << "step " << step;
                // Counts are compared only here, where both renderers have drawn a whole picture;
                // a partial redraw would hide fewer pixels simply because it covers less.
                if (step == 0) {
                    EXPECT_EQ(skipping.hiddenPixels() > alone.hiddenPixels(), c.hides);
                }
                EXPECT_EQ(painting.hiddenPixels(), 0);
                screen.name->GetComponent<Label>()->SetText("Answered together");
                screen.text->GetComponent<Label>()->SetText("A walk after dinner");
                Step();
            }
            // Walks a copy of the list, whose shared pointers keep the roots alive, so that
            // Destroy can change the scene's own list during the loop.
            for (auto& root : std::vector<std::shared_ptr<SceneObject>>(scene().roots())) Destroy(root.get());
            Step();
        }
    }
}

}  // namespace
