#pragma once
// Drawing the screen of the forms layer: software renders for tests and screenshots, the
// message box's layout (shared by the drawing and the window's hit testing), and the per-
// renderer caches of textures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "forms_backend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace forms {

// Draws every visible form in z-order, then the open message box.
void render(const Application& app, SDL_Renderer* renderer);

// The whole screen (Application::screenWidth/Height) rendered in software to a new RGB888
// surface; needs no video device. nullptr on failure. The caller frees it.
SDL_Surface* renderScreen(Application& app);
// renderScreen written as a PNG file; false when it could not be.
bool saveScreenshot(Application& app, const std::string& pngPath);

// &HBBGGRR (or a system colour, &H800000xx) as 0xRRGGBB.
std::uint32_t toRgb(std::uint32_t toolkitColour);

// The message box centred on a screen of the given size, in screen pixels.
struct MsgBoxLayout {
    SDL_Rect frame{};      // the whole box
    SDL_Rect titleBar{};
    SDL_Rect icon{};       // w == 0 when the style has no icon
    SDL_Rect text{};       // the wrapped prompt, one line under the other
    int lineHeight = 0;
    std::vector<std::string> lines;
    struct Button { SDL_Rect rect; std::string caption; int answer; };
    std::vector<Button> buttons;  // left to right; the first is the default, the last the cancel
};
MsgBoxLayout layoutMsgBox(const MsgBoxInfo& box, int screenWidthPx, int screenHeightPx);
// The answer of the button at a screen pixel, or 0.
int msgBoxButtonAt(const MsgBoxLayout& layout, int x, int y);

// The font the layer draws its own message boxes with.
FontSpec msgBoxFont();

// Textures made for a renderer live until this is called (before SDL_DestroyRenderer), or
// until the renderer has lost them (SDL_RENDER_TARGETS_RESET / DEVICE_RESET).
void dropRenderCache(SDL_Renderer* renderer);
// What a renderer's cache has done: picture textures made since it began, and those it holds.
struct RenderCacheCounts {
    std::size_t pictureUploads = 0;
    std::size_t pictureTextures = 0;
};
RenderCacheCounts renderCacheCounts(SDL_Renderer* renderer);

}  // namespace forms
