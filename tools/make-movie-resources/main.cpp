// Writes the movie windows' bundled files into a folder:
//   Sample.mov    a 4 s movie of 320 x 240 at 10 frames a second (the frame view's movie)
//   Pirow1.jpg    a 320 x 240 picture of soft rings (the frame view's background)
//   Star.tif, SpeechBubbleMask.tif, brushmask.tif
//                 720 x 480 masks: white, their shape in the alpha
//   SpeechBubble.tif
//                 the speech bubble's picture: a dark outline round a faint white inside
//   FS_Play_Normal.tif, FS_Pause_Normal.tif
//                 32 x 32 play and pause symbols
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/media/movie_writer.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/drawing_export.h"
#include "platform/quartz/image_encode.h"

using platform::Canvas2D;
using platform::Color;

namespace {

bool writeData(const std::string& path, const platform::Data& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.bytes()), static_cast<std::streamsize>(data.length()));
    return static_cast<bool>(out);
}

bool writeTiff(const std::string& path, const platform::ImageRGBA& image);
bool writeTiff(const std::string& path, const Canvas2D& canvas) { return writeTiff(path, canvas.image()); }

void starPath(Canvas2D& c, double cx, double cy, double outer, double inner) {
    c.beginPath();
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            c.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else
            c.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    c.closePath();
}

// An oval bubble with a tail towards the bottom left: whether (x, y) lies inside, at least
// `inset` from the outline (the union's outline: the tail opens into the oval).
bool inBubble(double x, double y, double inset) {
    const double ex = (x - 360) / (270 - inset), ey = (y - 200) / (160 - inset);
    if (ex * ex + ey * ey <= 1) return true;
    const double px[3] = {200, 110, 290}, py[3] = {320, 450, 345};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double dx = px[j] - px[i], dy = py[j] - py[i];
        // Distance to the edge's line, positive inside (the vertices run clockwise on screen).
        const double d = ((x - px[i]) * dy - (y - py[i]) * dx) / std::hypot(dx, dy);
        if (d < inset) return false;
    }
    return true;
}

// The bubble drawn four samples a pixel: `border` on its outline, `inside` within.
platform::ImageRGBA bubble(platform::Color border, platform::Color inside, double width) {
    platform::ImageRGBA image(720, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 720; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                const double sx = x + 0.25 + 0.5 * (s % 2), sy = y + 0.25 + 0.5 * (s / 2);
                if (!inBubble(sx, sy, 0)) continue;
                const platform::Color c = inBubble(sx, sy, width) ? inside : border;
                r += c.red * c.alpha;
                g += c.green * c.alpha;
                b += c.blue * c.alpha;
                a += c.alpha;
            }
            uint8_t* p = &image.pixels[static_cast<size_t>((y * 720 + x) * 4)];
            if (a > 0) {
                p[0] = static_cast<uint8_t>(std::lround(255 * r / a));
                p[1] = static_cast<uint8_t>(std::lround(255 * g / a));
                p[2] = static_cast<uint8_t>(std::lround(255 * b / a));
            }
            p[3] = static_cast<uint8_t>(std::lround(255 * a / 4));
        }
    return image;
}

bool writeTiff(const std::string& path, const platform::ImageRGBA& image) {
    auto tiff = platform::tiffOfImage(image.width, image.height, image.pixels);
    return tiff && writeData(path, *tiff);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    platform::media::MovieFileSpec movie;
    movie.width = 320;
    movie.height = 240;
    movie.framesPerSecond = 10;
    movie.frames = 40;
    movie.keyframeInterval = 10;
    ok &= platform::media::writeMovieFile(dir + "/Sample.mov", movie);

    {
        Canvas2D c(320, 240, platform::Origin::TopLeft);
        c.setFillColor({0.12, 0.18, 0.35, 1});
        c.fillRect({{0, 0}, {320, 240}});
        for (int i = 9; i >= 0; --i) {
            const double t = i / 9.0;
            c.setFillColor({0.95 - 0.5 * t, 0.75 - 0.4 * t, 0.3 + 0.4 * t, 1});
            const double r = 12 + 14 * i;
            c.fillEllipseInRect({{160 - r, 120 - r}, {2 * r, 2 * r}});
        }
        auto jpeg = platform::encodeJPEG(c.image(), 0.85, false);
        ok &= jpeg && writeData(dir + "/Pirow1.jpg", *jpeg);
    }

    {
        Canvas2D c(720, 480, platform::Origin::TopLeft);
        c.setFillColor(Color::white());
        starPath(c, 360, 255, 230, 95);
        c.fillPath();
        ok &= writeTiff(dir + "/Star.tif", c);
    }
    ok &= writeTiff(dir + "/SpeechBubbleMask.tif", bubble(Color::white(), Color::white(), 0));
    {
        // A broad stroke whose edges fray: overlapping translucent dabs along a wave.
        Canvas2D c(720, 480, platform::Origin::TopLeft);
        for (int i = 0; i <= 120; ++i) {
            const double x = 40 + i * 5.3;
            const double y = 240 + 60 * std::sin(i * 0.06);
            const double r = 120 + 30 * std::sin(i * 0.37) + 15 * std::sin(i * 1.3);
            c.setFillColor({1, 1, 1, 0.18});
            c.fillEllipseInRect({{x - r * 0.6, y - r}, {r * 1.2, 2 * r}});
        }
        ok &= writeTiff(dir + "/brushmask.tif", c);
    }
    ok &= writeTiff(dir + "/SpeechBubble.tif", bubble({0.1, 0.1, 0.15, 1}, {1, 1, 1, 0.25}, 12));
    {
        Canvas2D c(32, 32, platform::Origin::TopLeft);
        c.setFillColor({0.15, 0.15, 0.15, 1});
        c.beginPath();
        c.moveTo(9, 6);
        c.lineTo(26, 16);
        c.lineTo(9, 26);
        c.closePath();
        c.fillPath();
        ok &= writeTiff(dir + "/FS_Play_Normal.tif", c);
    }
    {
        Canvas2D c(32, 32, platform::Origin::TopLeft);
        c.setFillColor({0.15, 0.15, 0.15, 1});
        c.fillRect({{8, 6}, {6, 20}});
        c.fillRect({{18, 6}, {6, 20}});
        ok &= writeTiff(dir + "/FS_Pause_Normal.tif", c);
    }
    if (!ok) std::fprintf(stderr, "some files could not be written\n");
    return ok ? 0 : 1;
}
