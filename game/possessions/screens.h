#pragma once
// Shared design helpers of the possession screens (bag, sheet, container, market).
#include "forms.h"

namespace screens {

// Pixels of a screen's art to twips, the unit controls are placed in.
constexpr int px(int pixels) { return pixels * forms::TwipsPerPixel; }

// The screens' label face: aligned text, bold or not, on a transparent or an opaque ground.
inline void styleLabel(forms::Label& l, int alignment, bool bold, bool opaque = false) {
    l.Alignment = alignment;
    l.Font.bold = bold;
    l.BackStyle = opaque ? 1 : 0;
}

}  // namespace screens
