// Watches points of the X screen and prints when their colour changes, for timing what a
// program under test shows without touching the program.
//
//   pixelwatch SECONDS X,Y [X,Y ...]
//
// Prints "start" and the colour of every point, then one line per change:
//   <point index> <rrggbb> <before ms> <seen ms>
// on the monotonic clock from the start. Each look is one picture of the rectangle around
// all the points (one request to the X server, so that every point is seen at the same
// moment, and a busy machine delays one request a look instead of one a point). The
// picture was taken at some moment between asking for it and having it: a change happened
// after "before", the moment the last picture that still showed the old colour was asked
// for, and at or before "seen", the moment the first picture with the new one came. These
// bounds are measured, whatever the load. Ends after SECONDS, printing
// "end <looks> <widest such span in ms>". Between two looks it sleeps a millisecond, so it
// leaves the machine to the program being watched.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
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
};

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

struct Area {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

// The colours of the points in one picture of the area; false when the server gave none.
bool Look(Display* display, Window root, const Area& area, std::vector<Point>& points,
          std::vector<unsigned long>& colours) {
    XImage* image = XGetImage(display, root, area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    colours.clear();
    for (const Point& point : points)
        colours.push_back(XGetPixel(image, point.x - area.x, point.y - area.y) & 0xffffffUL);
    XDestroyImage(image);
    return true;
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
        if (std::sscanf(argv[i], "%d,%d", &point.x, &point.y) != 2 || point.x < 0 || point.y < 0) {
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
    Area area{points[0].x, points[0].y, 1, 1};
    for (const Point& point : points) {
        const int right = std::max(area.x + area.width, point.x + 1);
        const int bottom = std::max(area.y + area.height, point.y + 1);
        area.x = std::min(area.x, point.x);
        area.y = std::min(area.y, point.y);
        area.width = right - area.x;
        area.height = bottom - area.y;
    }

    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned long> colours;
    double asked = Milliseconds(start);
    if (!Look(display, root, area, points, colours)) {
        std::fprintf(stderr, "pixelwatch: the X server gave no picture of the points\n");
        return 1;
    }
    std::printf("start");
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].colour = colours[i];
        std::printf(" %06lx", colours[i]);
    }
    std::printf("\n");
    std::fflush(stdout);

    double widest = 0;
    long looks = 0;
    while (Milliseconds(start) < seconds * 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double askedNow = Milliseconds(start);
        if (!Look(display, root, area, points, colours))
            continue; // the last good picture stays the bound
        const double came = Milliseconds(start);
        widest = std::max(widest, came - asked);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (colours[i] == points[i].colour)
                continue;
            points[i].colour = colours[i];
            std::printf("%zu %06lx %.1f %.1f\n", i, colours[i], asked, came);
            std::fflush(stdout);
        }
        asked = askedNow;
        ++looks;
    }
    std::printf("end %ld %.1f\n", looks, widest);
    XCloseDisplay(display);
    return 0;
}
