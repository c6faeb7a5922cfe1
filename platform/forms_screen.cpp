// What the screen shows, as flat bytes: the loop compares them with those of the last present
// and draws nothing when they are the same. Controls keep plain fields, so no setter can tell
// of a change; writing out the shown state is a few microseconds for a whole game screen,
// against milliseconds for drawing it.
//
// Everything the drawing (forms_render.cpp) reads must be written here, or a change to it
// would not show until something else changed. The redraw test changes each drawn property
// alone and looks for one present: a property added to the drawing goes into its table too.
#include <cstring>
#include <type_traits>

#include "forms_backend.h"

namespace forms {
namespace {

class Writer {
public:
    explicit Writer(ScreenState& out) : out_(out) { out_.clear(); }

    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const char*>(&v);
        out_.bytes.append(p, sizeof v);
    }
    // Length first, so neighbouring texts cannot run into each other.
    void put(const std::string& s) {
        put(s.size());
        out_.bytes.append(s);
    }
    void put(const FontSpec& f) {
        put(f.name);
        put(f.size);
        put(f.bold);
        put(f.italic);
    }
    void put(const PicturePtr& pic) {
        put(static_cast<const void*>(pic.get()));
        if (pic) out_.pictures.push_back(pic);
    }

private:
    ScreenState& out_;
};

// Shown: its own flag and every container's (the form's is checked by the caller).
bool shown(const Control& c) {
    for (const Control* k = &c; k; k = k->Container)
        if (!k->Visible) return false;
    return true;
}

void writeControl(Writer& w, const Control& c, bool caretHere) {
    w.put(&c);
    w.put(c.kind());
    w.put(c.Container);
    w.put(c.Left);
    w.put(c.Top);
    w.put(c.Width);
    w.put(c.Height);
    w.put(c.Enabled);
    switch (c.kind()) {
        case ControlKind::Label: {
            const auto& l = static_cast<const Label&>(c);
            w.put(l.Caption);
            w.put(l.Font);
            w.put(l.ForeColor);
            w.put(l.BackColor);
            w.put(l.BackStyle);
            w.put(l.Alignment);
            w.put(l.BorderStyle);
            w.put(l.WordWrap);
            break;
        }
        case ControlKind::Image: {
            const auto& i = static_cast<const Image&>(c);
            w.put(i.Picture);
            w.put(i.Stretch);
            w.put(i.BorderStyle);
            break;
        }
        case ControlKind::PictureBox: {
            const auto& b = static_cast<const PictureBox&>(c);
            w.put(b.Picture);
            w.put(b.BackColor);
            w.put(b.BorderStyle);
            break;
        }
        case ControlKind::Frame: {
            const auto& f = static_cast<const Frame&>(c);
            w.put(f.Caption);
            w.put(f.Font);
            w.put(f.ForeColor);
            w.put(f.BackColor);
            w.put(f.BorderStyle);
            break;
        }
        case ControlKind::ListBox: {
            const auto& l = static_cast<const ListBox&>(c);
            w.put(l.Font);
            w.put(l.ForeColor);
            w.put(l.BackColor);
            w.put(l.ListIndex);
            w.put(l.items().size());
            for (const std::string& item : l.items()) w.put(item);
            break;
        }
        case ControlKind::TextBox: {
            const auto& t = static_cast<const TextBox&>(c);
            w.put(t.Text);
            w.put(t.Font);
            w.put(t.ForeColor);
            w.put(t.BackColor);
            w.put(t.MultiLine);
            w.put(t.ScrollBars);
            // Costs a wrap of the text only while the box stands scrolled down.
            if (t.MultiLine && t.ScrollBars == vbVertical) w.put(t.TopLine());
            w.put(caretHere);
            break;
        }
        case ControlKind::Line: {
            const auto& l = static_cast<const Line&>(c);
            w.put(l.X1);
            w.put(l.Y1);
            w.put(l.X2);
            w.put(l.Y2);
            w.put(l.BorderColor);
            w.put(l.BorderWidth);
            break;
        }
        case ControlKind::CommandButton: {
            const auto& b = static_cast<const CommandButton&>(c);
            w.put(b.Caption);
            w.put(b.Font);
            w.put(b.ForeColor);
            w.put(b.BackColor);
            break;
        }
    }
}

}  // namespace

void Application::captureScreen(ScreenState& out) const {
    Writer w(out);
    w.put(Title);
    w.put(screenWidth);
    w.put(screenHeight);
    for (const Form* f : zorder_) {
        if (!f->Visible) continue;
        w.put(f);
        w.put(f->Left);
        w.put(f->Top);
        w.put(f->Width);
        w.put(f->Height);
        w.put(f->BackColor);
        w.put(f->Picture);
        // The text caret shows in the focused box of the active form. Controls are written in
        // their drawing order, with their container: that gives the nesting too.
        const Control* caret = f == active_ ? f->focused() : nullptr;
        for (const Control* c : f->controls())
            if (shown(*c)) writeControl(w, *c, c == caret);
    }
    const bool box = openBox_ != nullptr;
    w.put(box);
    if (box) {
        w.put(openBox_->prompt);
        w.put(openBox_->buttons);
        w.put(openBox_->title);
    }
}

}  // namespace forms
