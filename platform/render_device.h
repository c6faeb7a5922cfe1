#pragma once
// Whether the machine has a graphics device a GL driver could draw with.
namespace platform {

// True when a render device (/dev/dri/renderD*) is present. Without one any GL is rasterised on
// the CPU: a program then does better with SDL's software renderer, which never loads GL.
bool RenderDevicePresent();

}  // namespace platform
