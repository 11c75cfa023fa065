#pragma once
// The client canvas of a window: an image of the client size that device contexts draw
// into and that the window shows on the screen.

#include "platform/Gdi.h"

#include <memory>

namespace platform {

class Canvas {
public:
    Canvas(int width, int height, Colour background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const;
    int Height() const;
    /// The colour at client coordinates; 0 outside the canvas.
    Colour Pixel(int x, int y) const;
    void SetPixel(int x, int y, Colour colour);
    void Fill(Colour colour);
    void FillRect(int left, int top, int right, int bottom, Colour colour);
    void Resize(int width, int height, Colour background);

    struct Impl;
    Impl& Native() { return *impl; }
    const Impl& Native() const { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};

} // namespace platform
