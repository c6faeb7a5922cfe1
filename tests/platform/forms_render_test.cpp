/*
 * Tests that the forms toolkit draws correctly. Each test builds forms and controls from
 * `the<...>()`, shows them, then draws the whole application in one of two ways: into a new
 * surface with `renderScreen`, or onto a software renderer with `render`. It then reads pixels
 * back to check placement, clipping, visibility, z-order, stretching, transparency, texture
 * caching and message boxes. The `RenderTest` fixture resets the `Application` singleton to a
 * 640x480-pixel screen before each test. Control colours are written as &HBBGGRR, while the pixels
 * read back are 0xRRGGBB, so red is set as 0x0000FF and read as 0xFF0000.
 */
#include "forms.h"
#include "forms_render.h"
#include "forms_test_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace forms;

namespace {

// Toolkit positions and sizes are in twips, so every pixel coordinate below is multiplied by `T`.
constexpr int T = TwipsPerPixel;

// A picture of four coloured quadrants (0xRRGGBB): red, green / blue, white.
PicturePtr quadrants(int size) {
    // ARGB8888 keeps one 32-bit word per pixel, which matches what `pixel` reads. The surface is
    // first filled white and then three quadrants are painted over it, so the bottom-right
    // quadrant stays white. For size 8, h is 4 and each quadrant is 4x4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const int h = size / 2;
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    SDL_Rect q{0, 0, h, h};
    SDL_FillRect(s, &q, 0xFFFF0000);
    // Using size - h for the far quadrants covers odd sizes too. For size 7, h is 3 and the right
    // and bottom quadrants are 4 pixels wide.
    q = {h, 0, size - h, h};
    SDL_FillRect(s, &q, 0xFF00FF00);
    q = {0, h, h, size - h};
    SDL_FillRect(s, &q, 0xFF0000FF);
    return std::make_shared<platform::Picture>(s);
}

PicturePtr plain(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return std::make_shared<platform::Picture>(s);
}

// Rows are stepped by `pitch`, not by width times 4, because rows may be padded. The top byte is
// masked off, so alpha or unused bits never affect a comparison. The same reader serves the RGB888
// targets.
std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Text is drawn with blended edges, so exact red is not required. Strong red with weak green and
// blue is enough to count a pixel as part of red text.
bool reddish(std::uint32_t rgb) { return (rgb >> 16) > 0x80 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

// No bounds check is made, so `r` must lie inside the surface.
int countIn(SDL_Surface* s, SDL_Rect r, const std::function<bool(std::uint32_t)>& pred) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += pred(pixel(s, x, y)) ? 1 : 0;
    return n;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
// Takes ownership of the surface returned by `renderScreen` and frees it with `SDL_FreeSurface`.
SurfacePtr screen() { return SurfacePtr(renderScreen(Application::instance()), &SDL_FreeSurface); }

// A grey form at (10, 20) pixels: a picture box holding an image, a label with red text.
struct Scene : Form {
    Image pic{*this, "pic"};
    Label text{*this, "text"};
    PictureBox box{*this, "box"};
    Image inBox{*this, "inBox"};
    forms::Line rule{*this, "rule"};
    // The form sits at pixel (10, 20), so a control at form (30, 40) lands at screen (40, 60).
    // `inBox` is placed relative to `box`, which puts it at screen (10+30+20, 20+150+20) = (60,
    // 190). `rule` stays hidden until the line test shows it.
    Scene() : Form("Scene") {
        Left = 10 * T; Top = 20 * T; Width = 400 * T; Height = 300 * T;
        BackColor = 0x808080;
        pic.Move(30 * T, 40 * T, 8 * T, 8 * T);
        text.Move(100 * T, 40 * T, 120 * T, 40 * T);
        text.BackColor = 0xFFFFFF;
        text.ForeColor = 0x0000FF;  // &HBBGGRR: red
        text.Font.size = 14;
        text.Caption = "Labdien";
        box.Move(30 * T, 150 * T, 40 * T, 40 * T);
        box.BackColor = 0x00FFFF;  // yellow
        box.BorderStyle = 0;
        inBox.Container = &box;
        inBox.Move(20 * T, 20 * T, 60 * T, 60 * T);
        rule.Visible = false;
    }
};

struct Cover : Form {
    // &HFF0000 is blue in BGR. The cover spans screen pixels 0..99 in both directions, so it
    // overlaps the scene's picture at (40, 60).
    Cover() : Form("Cover") { Left = 0; Top = 0; Width = 100 * T; Height = 100 * T; BackColor = 0xFF0000; }
};

class RenderTest : public ::testing::Test {
protected:
    // Every test starts from a reset application with a 640x480-pixel screen, the size the
    // expected coordinates assume.
    void SetUp() override {
        Application::instance().reset();
        Application::instance().screenWidth = 640 * T;
        Application::instance().screenHeight = 480 * T;
    }
    // Leaves an 800x600-pixel screen behind for tests that run later.
    void TearDown() override {
        Application::instance().reset();
        Application::instance().screenWidth = 800 * T;
        Application::instance().screenHeight = 600 * T;
    }
    // Sets the scene's picture to the 8-pixel quadrants and shows the form. Tests then change it
    // before drawing.
    Scene& scene() {
        Scene& s = the<Scene>();
        s.pic.Picture = quadrants(8);
        s.Show();
        return s;
    }
};

// The 8x8 image covers screen 40..47 by 60..67, so (48, 68) is the form's grey again. The label
// spans screen x 110..229 and y 60..99.
TEST_F(RenderTest, FormWithPictureAndLabelDrawsWhereExpected) {
    scene();
    auto s = screen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0x000000u) << "outside every form: black";
    EXPECT_EQ(pixel(s.get(), 10, 20), 0x808080u) << "the form's top left";
    // The image at form (30, 40): its four quadrants at natural size.
    EXPECT_EQ(pixel(s.get(), 40, 60), 0xFF0000u);
    EXPECT_EQ(pixel(s.get(), 47, 60), 0x00FF00u);
    EXPECT_EQ(pixel(s.get(), 40, 67), 0x0000FFu);
    EXPECT_EQ(pixel(s.get(), 47, 67), 0xFFFFFFu);
    EXPECT_EQ(pixel(s.get(), 48, 68), 0x808080u);
    // The label: white background, red text inside its rectangle and none outside.
    const SDL_Rect label{110, 60, 120, 40};
    EXPECT_EQ(pixel(s.get(), 110 + 119, 60 + 39), 0xFFFFFFu);
    EXPECT_GT(countIn(s.get(), label, reddish), 20);
    // No red above row 60 and none right of x 229 shows that the text stays inside the label.
    EXPECT_EQ(countIn(s.get(), {0, 0, 640, 60}, reddish), 0);
    EXPECT_EQ(countIn(s.get(), {230, 60, 410, 40}, reddish), 0);
}

// The box covers screen x 40..79 and y 170..209. The 60x60 image placed at (60, 190) would reach
// (119, 249), but everything past the box is cut.
TEST_F(RenderTest, ControlsAreClippedToTheirContainer) {
    scene().inBox.Picture = plain(60, 60, 0xFF00FF00);
    auto s = screen();
    // The box spans screen (40..79, 170..209); the image inside starts at (60, 190).
    EXPECT_EQ(pixel(s.get(), 45, 175), 0xFFFF00u) << "the box's own colour";
    EXPECT_EQ(pixel(s.get(), 70, 200), 0x00FF00u) << "the image within the box";
    // x 85 is right of the box and y 215 is below it, so both show the form's grey.
    EXPECT_EQ(pixel(s.get(), 85, 200), 0x808080u) << "the image past the box's edge is cut";
    EXPECT_EQ(pixel(s.get(), 70, 215), 0x808080u);
}

// Two text boxes with one long text: the multi-line one wraps it into its lower part.
struct Notes : Form {
    TextBox one{*this, "one"};
    TextBox many{*this, "many"};
    // The expected rectangles place the form's client area at the screen origin. `one` covers x
    // 10..129 and `many` covers x 200..319, each 100 pixels high.
    Notes() : Form("Notes") {
        Width = 400 * T; Height = 300 * T;
        one.Move(10 * T, 10 * T, 120 * T, 100 * T);
        many.Move(200 * T, 10 * T, 120 * T, 100 * T);
        many.MultiLine = true;
        for (TextBox* b : {&one, &many}) {
            b->ForeColor = 0x0000FF;  // red
            b->Text = "Tev ir palikushi daudz punktu, kurus varehtu izmantot tagad";
        }
    }
};

// Rows 40..99 lie below the first line of text. The single-line box keeps all its text on that
// first line, so only the multi-line box shows red there.
TEST_F(RenderTest, AMultiLineTextBoxWrapsAtItsWidth) {
    the<Notes>().Show();
    auto s = screen();
    // Below the first line of text, only the multi-line box has red pixels.
    EXPECT_GT(countIn(s.get(), {212, 40, 116, 60}, reddish), 20);
    EXPECT_EQ(countIn(s.get(), {22, 40, 116, 60}, reddish), 0);
    // x 322..381 lies just right of `many`, so wrapped text must not spill into it.
    EXPECT_EQ(countIn(s.get(), {322, 10, 60, 100}, reddish), 0) << "nothing past the box's right edge";
}

// The picture stays 8x8 inside a 60x60 rectangle. At natural size, (90, 110) is past the image and
// shows grey. When stretched, each quadrant becomes 30x30, so the far corners show white, green
// and blue.
TEST_F(RenderTest, StretchFillsTheRectangleOtherwiseNaturalSize) {
    Scene& sc = scene();
    sc.pic.Move(30 * T, 40 * T, 60 * T, 60 * T);
    auto natural = screen();
    EXPECT_EQ(pixel(natural.get(), 40 + 50, 60 + 50), 0x808080u);
    sc.pic.Stretch = true;
    auto stretched = screen();
    EXPECT_EQ(pixel(stretched.get(), 40 + 59, 60 + 59), 0xFFFFFFu) << "bottom-right quadrant at the far corner";
    EXPECT_EQ(pixel(stretched.get(), 40 + 59, 60 + 1), 0x00FF00u);
    EXPECT_EQ(pixel(stretched.get(), 40 + 1, 60 + 59), 0x0000FFu);
}

// Each case hides one thing and checks that its rectangle shows only the colour beneath. The
// hidden form leaves the black screen.
TEST_F(RenderTest, HiddenThingsDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> hide;
        SDL_Rect where;      // screen pixels that must show the colour below
        std::uint32_t below;
    };
    const std::vector<Case> cases = {
        {"hidden image", [](Scene& s) { s.pic.Visible = false; }, {40, 60, 8, 8}, 0x808080},
        {"hidden label", [](Scene& s) { s.text.Visible = false; }, {110, 60, 120, 40}, 0x808080},
        {"image in a hidden box",
         [](Scene& s) { s.inBox.Picture = plain(60, 60, 0xFF00FF00); s.box.Visible = false; }, {40, 170, 40, 40}, 0x808080},
        {"hidden form", [](Scene& s) { s.Hide(); }, {10, 20, 400, 300}, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's `SetUp` runs once per test, so every case resets the application and
        // screen itself.
        Application::instance().reset();
        Application::instance().screenWidth = 640 * T;
        Application::instance().screenHeight = 480 * T;
        Scene& sc = scene();
        c.hide(sc);
        auto s = screen();
        EXPECT_EQ(countIn(s.get(), c.where, [&](std::uint32_t p) { return p != c.below; }), 0);
    }
}

// The cover is shown last and so draws in front. `ZOrder(1)` moves it behind the scene, as the
// second check expects.
TEST_F(RenderTest, FormsDrawInZOrder) {
    scene();
    the<Cover>().Show();
    EXPECT_EQ(pixel(screen().get(), 40, 60), 0x0000FFu) << "the cover in front; &HFF0000 is blue";
    the<Cover>().ZOrder(1);
    EXPECT_EQ(pixel(screen().get(), 40, 60), 0xFF0000u) << "the scene's picture in front again";
}

TEST_F(RenderTest, WideLineRelativeToItsContainer) {
    Scene& sc = scene();
    sc.rule.Visible = true;
    sc.rule.Container = &sc.box;
    // Line coordinates are relative to the box. y 20 becomes screen 170+20 = 190, and x 0..40
    // becomes screen 40..80, which is then cut at the box's edge at 79.
    sc.rule.X1 = 0; sc.rule.Y1 = 20 * T; sc.rule.X2 = 40 * T; sc.rule.Y2 = 20 * T;
    sc.rule.BorderColor = 0xFF0000;  // blue
    sc.rule.BorderWidth = 3;
    auto s = screen();
    // A width of 3 covers rows 190 and 191. Row 195 is past the line and shows the box's yellow.
    EXPECT_EQ(pixel(s.get(), 60, 190), 0x0000FFu);
    EXPECT_EQ(pixel(s.get(), 60, 191), 0x0000FFu);
    EXPECT_EQ(pixel(s.get(), 60, 195), 0xFFFF00u);
    EXPECT_EQ(pixel(s.get(), 90, 190), 0x808080u) << "cut at the box's edge";
}

// A renderer that lives across frames: a picture that dies must not leave its texture behind
// for a new picture that happens to get the same address.
TEST_F(RenderTest, PictureTexturesFollowThePictureObject) {
    Scene& sc = scene();
    // One renderer draws several frames onto an RGB888 surface. Pixel (41, 61) lies inside the 8x8
    // picture at screen (40, 60).
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (std::uint32_t argb : colours) {
        sc.pic.Picture = plain(8, 8, argb);  // the old picture dies here
        render(Application::instance(), r);
        SDL_RenderFlush(r);
        EXPECT_EQ(pixel(target, 41, 61), argb & 0xFFFFFF);
    }
    // The cache is dropped before the renderer it belongs to is destroyed.
    dropRenderCache(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A picture shown again, through a new handle to the same pixels (as every load of one file
// gives), reuses its texture while it is among the last pictures shown; the textures kept for
// pictures no longer shown are bounded.
TEST_F(RenderTest, APictureShownAgainKeepsItsTexture) {
    Scene& sc = scene();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // Raising the surface's reference count lets each new `Picture` hold its own reference to the
    // same pixels.
    auto handle = [](SDL_Surface* pixels) {  // a new handle sharing the pixels, as the loader gives
        ++pixels->refcount;
        return std::make_shared<const platform::Picture>(pixels);
    };
    auto show = [&](const PicturePtr& pic) {
        sc.pic.Picture = pic;
        render(Application::instance(), r);
        SDL_RenderFlush(r);
        return pixel(target, 41, 61);
    };
    std::vector<SDL_Surface*> views;
    for (std::uint32_t k = 0; k < 12; ++k) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        // k * 0x100F01 gives each of the 12 views its own colour; the largest, k = 11, is
        // 0xB0A50B, which still fits in 24 bits.
        SDL_FillRect(s, nullptr, 0xFF000000 | (k * 0x100F01));
        views.push_back(s);
    }
    // `uploads` counts textures made. Two distinct views give 2. Eight distinct views with view 0
    // reused give 8. Twelve distinct views give 12, plus 1 more when view 0 has to be made again,
    // for 13.
    struct Case { const char* what; std::vector<int> shown; std::size_t uploads; };
    const Case cases[] = {
        {"a view and back", {0, 1, 0, 1, 0}, 2},
        {"back after seven others", {0, 1, 2, 3, 4, 5, 6, 7, 0}, 8},
        {"back after eleven others: made again", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping the cache first makes each case count its uploads from zero.
        dropRenderCache(r);
        for (int v : c.shown) EXPECT_EQ(show(handle(views[static_cast<std::size_t>(v)])), v * 0x100F01u);
        EXPECT_EQ(renderCacheCounts(r).pictureUploads, c.uploads);
        EXPECT_LE(renderCacheCounts(r).pictureTextures, 10u) << "this frame's picture, the last one's and eight kept";
    }
    // The picture is cleared and the cache dropped before the views are freed, so nothing still
    // refers to their pixels.
    sc.pic.Picture = nullptr;
    dropRenderCache(r);
    for (SDL_Surface* s : views) SDL_FreeSurface(s);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A picture's see-through pixels (a colour key becomes alpha) show the form beneath, however
// opaque the rest of it is; an opaque picture shows itself.
TEST_F(RenderTest, SeeThroughPixelsShowWhatIsBeneath) {
    struct Case { const char* what; std::uint32_t corner, rest; std::uint32_t wantCorner, wantRest; };
    const Case cases[] = {
        {"opaque", 0xFF0000FF, 0xFFFF0000, 0x0000FF, 0xFF0000},
        {"one pixel see-through", 0x000000FF, 0xFFFF0000, 0x808080, 0xFF0000},
        {"all see-through", 0x00000000, 0x00FF0000, 0x808080, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene& sc = scene();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, c.rest);
        SDL_Rect corner{0, 0, 1, 1};
        SDL_FillRect(s, &corner, c.corner);
        sc.pic.Picture = std::make_shared<const platform::Picture>(s);
        auto shot = screen();
        EXPECT_EQ(pixel(shot.get(), 40, 60), c.wantCorner);
        EXPECT_EQ(pixel(shot.get(), 44, 64), c.wantRest);
    }
}

// A form's picture is drawn over its back colour, and a form over the whole screen hides what
// the frame before showed: frames drawn one after another on one renderer.
struct Backdrop : Form {
    // The form is sized to cover the whole 640x480-pixel screen.
    Backdrop() : Form("Backdrop") { Width = 640 * T; Height = 480 * T; }
};

TEST_F(RenderTest, AFormOverTheScreenLeavesNothingOfTheFrameBefore) {
    // The target is pre-filled with a colour no case expects, so the first frame must paint over
    // all of it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    struct Case { const char* what; std::uint32_t back; int picW, picH; std::uint32_t picArgb; std::uint32_t inPic, beyond; };
    // `inPic` is read at (10, 10) and `beyond` at (600, 400). The 100x100 picture covers the first
    // point but not the second. Back colours are BGR, so 0xFF0000 is read back as 0x0000FF and
    // 0x00FFFF as 0xFFFF00.
    const Case cases[] = {
        {"an opaque picture over all of it", 0x00FF00, 640, 480, 0xFFFF0000, 0xFF0000, 0xFF0000},
        {"an opaque picture over a part", 0xFF0000, 100, 100, 0xFF00FF00, 0x00FF00, 0x0000FF},  // &HBBGGRR
        {"a see-through picture over all of it", 0xFF00FF, 640, 480, 0x00FFFFFF, 0xFF00FF, 0xFF00FF},
        {"no picture", 0x00FFFF, 0, 0, 0, 0xFFFF00, 0xFFFF00},
    };
    SDL_FillRect(target, nullptr, 0x123456);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Backdrop& b = the<Backdrop>();
        b.Show();
        b.BackColor = c.back;
        // With picW zero the picture is cleared, so the form shows only its back colour.
        b.Picture = c.picW ? plain(c.picW, c.picH, c.picArgb) : nullptr;
        render(Application::instance(), r);
        SDL_RenderFlush(r);
        EXPECT_EQ(pixel(target, 10, 10), c.inPic);
        EXPECT_EQ(pixel(target, 600, 400), c.beyond);
    }
    dropRenderCache(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A backend whose message box takes a picture of the screen and answers the first button.
struct SnapBackend : TestBackend {
    SurfacePtr shot{nullptr, &SDL_FreeSurface};
    // Captures the screen while the box is showing and answers `vbOK`, so `MsgBox` returns without
    // user input.
    int modalMsgBox(Application& app, const MsgBoxInfo&) override {
        shot.reset(renderScreen(app));
        return vbOK;
    }
};

TEST_F(RenderTest, MessageBoxDrawsOverTheScreen) {
    auto backend = std::make_unique<SnapBackend>();
    SnapBackend* snap = backend.get();
    // Resetting with a new backend also resets the screen size, so the 640x480 size is set again.
    Application::instance().reset(std::move(backend));
    Application::instance().screenWidth = 640 * T;  // a reset gives the default screen
    Application::instance().screenHeight = 480 * T;
    scene();
    const MsgBoxInfo info{"Fails nav atrasts.", vbOKOnly | vbExclamation, "Tuvolk"};
    EXPECT_EQ(Application::instance().MsgBox(info.prompt, info.buttons, info.title), vbOK);
    ASSERT_TRUE(snap->shot);
    // Laying out the same info on the same screen gives the rectangles the box was drawn in. The
    // test then checks the navy title bar, the grey frame, the yellow icon and the black text.
    const MsgBoxLayout l = layoutMsgBox(info, 640, 480);
    SDL_Surface* s = snap->shot.get();
    EXPECT_EQ(pixel(s, l.titleBar.x + l.titleBar.w - 2, l.titleBar.y + 2), 0x000080u);
    EXPECT_EQ(pixel(s, l.frame.x + l.frame.w / 2, l.frame.y + l.frame.h - 3), 0xC0C0C0u);
    EXPECT_GT(countIn(s, l.icon, [](std::uint32_t p) { return p == 0xF0D000; }), 100) << "the yellow triangle";
    EXPECT_GT(countIn(s, l.text, [](std::uint32_t p) { return p == 0; }), 10) << "black prompt text";
    // After the answer the box is gone.
    auto after = screen();
    // Once `MsgBox` has returned, the title bar's spot shows the form's grey again.
    EXPECT_EQ(pixel(after.get(), l.titleBar.x + l.titleBar.w - 2, l.titleBar.y + 2), 0x808080u);
}

// For each style the test checks four things: the button captions appear in order, each button's
// centre maps to its answer, an icon appears only with an icon flag, and the frame is centred on
// 800x600 within one pixel.
TEST(MsgBoxLayout, ButtonsByStyleCentredOnTheScreen) {
    struct Case { int style; std::vector<std::string> captions; std::vector<int> answers; bool icon; };
    const std::vector<Case> cases = {
        {vbOKOnly, {"OK"}, {vbOK}, false},
        {vbYesNo | vbQuestion, {"Yes", "No"}, {vbYes, vbNo}, true},
        {vbOKCancel | vbCritical, {"OK", "Cancel"}, {vbOK, vbCancel}, true},
        {vbInformation, {"OK"}, {vbOK}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const MsgBoxLayout l = layoutMsgBox({"Vai saglabaat speeli?", c.style, "Tuvolk"}, 800, 600);
        ASSERT_EQ(l.buttons.size(), c.captions.size());
        for (std::size_t i = 0; i < l.buttons.size(); ++i) {
            EXPECT_EQ(l.buttons[i].caption, c.captions[i]);
            const SDL_Rect& b = l.buttons[i].rect;
            EXPECT_EQ(msgBoxButtonAt(l, b.x + b.w / 2, b.y + b.h / 2), c.answers[i]);
        }
        EXPECT_EQ(l.icon.w > 0, c.icon);
        EXPECT_NEAR(l.frame.x + l.frame.w / 2, 400, 1);
        EXPECT_NEAR(l.frame.y + l.frame.h / 2, 300, 1);
        // The frame's corner is not on a button, so it maps to 0.
        EXPECT_EQ(msgBoxButtonAt(l, l.frame.x + 1, l.frame.y + 1), 0);
    }
}

TEST(MsgBoxLayout, LongPromptWrapsWithinTheScreen) {
    // Three 60-character words force the prompt onto several lines. The frame must still fit
    // inside 640 pixels.
    const std::string prompt = std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c');
    const MsgBoxLayout l = layoutMsgBox({prompt, vbOKOnly, "x"}, 640, 480);
    EXPECT_GT(l.lines.size(), 1u);
    EXPECT_LE(l.frame.x + l.frame.w, 640);
    EXPECT_GE(l.frame.x, 0);
}

// Plain values swap from BGR to RGB, for example 0x123456 becomes 0x563412. Values with the
// 0x80000000 bit set are system colours and map to fixed colours such as 0xC0C0C0.
TEST(ToolkitColour, BgrAndSystemColours) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0xFF0000, 0x0000FF}, {0x123456, 0x563412},
        {0x8000000F, 0xC0C0C0}, {0x80000012, 0x000000}, {0x80000005, 0xFFFFFF},
    };
    for (auto [in, out] : cases) EXPECT_EQ(toRgb(in), out) << std::hex << in;
}

}  // namespace
