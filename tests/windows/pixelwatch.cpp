// Watches points of the X screen and prints when their colour changes, for timing what a
// program under test shows without touching the program.
//
//   pixelwatch SECONDS X,Y [X,Y ...]
//
// Prints "start" and the colour of every point, then one line per change:
//   <point index> <rrggbb> <before ms> <seen ms>
// on the monotonic clock from the start: the change happened after "before" (the last look
// that still saw the old colour) and at or before "seen". Ends after SECONDS, printing
// "end <looks> <largest gap between two looks in ms>". Between two rounds over the points
// it sleeps a millisecond, so it leaves the machine to the program being watched.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Point {
    int x = 0;
    int y = 0;
    unsigned long colour = 0;
    double lookedAt = 0; // ms, the last look
};

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

unsigned long ColourAt(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel & 0xffffffUL;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pixelwatch SECONDS X,Y [X,Y ...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::vector<Point> points;
    for (int i = 2; i < argc; ++i) {
        Point point;
        if (std::sscanf(argv[i], "%d,%d", &point.x, &point.y) != 2) {
            std::fprintf(stderr, "pixelwatch: not a point: %s\n", argv[i]);
            return 2;
        }
        points.push_back(point);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pixelwatch: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);

    const auto start = std::chrono::steady_clock::now();
    std::printf("start");
    for (Point& point : points) {
        point.colour = ColourAt(display, root, point.x, point.y);
        point.lookedAt = Milliseconds(start);
        std::printf(" %06lx", point.colour);
    }
    std::printf("\n");
    std::fflush(stdout);

    double largestGap = 0;
    long looks = 0;
    while (Milliseconds(start) < seconds * 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (std::size_t i = 0; i < points.size(); ++i) {
            Point& point = points[i];
            const unsigned long colour = ColourAt(display, root, point.x, point.y);
            const double now = Milliseconds(start);
            if (now - point.lookedAt > largestGap)
                largestGap = now - point.lookedAt;
            if (colour != point.colour) {
                point.colour = colour;
                std::printf("%zu %06lx %.1f %.1f\n", i, colour, point.lookedAt, now);
                std::fflush(stdout);
            }
            point.lookedAt = now;
        }
        ++looks;
    }
    std::printf("end %ld %.1f\n", looks, largestGap);
    XCloseDisplay(display);
    return 0;
}
