/*
 * Draws the program's icon, two overlapping cards with a heart on the front one, as pixels or as
 * SVG text. Shapes lists the filled and outlined paths from back to front in design units, and
 * DesignBounds finds the square that frames them. IconImage paints that list scaled to the wanted
 * size, while IconSvg writes it out with the frame as its view box. The 16-pixel icon bypasses all
 * this and comes from a character grid.
 */
#include "assets/iconart.h"

#include "assets/cardart.h"

#include <QPainter>
#include <QTransform>
#include <vector>

namespace {

struct Shape {
    QPainterPath path;
    QColor fill;
    QColor stroke; // invalid: no outline
    // In design units, so it scales with the drawing.
    double strokeWidth = 0;
};

const QColor kOutline(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kHeartRed(255, 0, 0);

// Expects a path drawn around the origin. QTransform applies the later call first, so the path
// turns about its own middle and then moves to the centre; the other order would swing it around
// the design's corner. Positive angles turn clockwise on screen.
QPainterPath Placed(const QPainterPath& path, QPointF centre, double degrees) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(path);
}

QPainterPath RoundedRect(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// The shapes in a 256-unit design square, for an icon of `size` pixels (32 or more):
// outlines are never thinner than one pixel, and the ace's letters only appear where they
// can be read.
std::vector<Shape> Shapes(int size) {
    // One icon pixel in design units. At 32 pixels that is 8, so the outline becomes 8 units wide;
    // at 256 it is 1 and the minimum of 7 holds.
    const double px = 256.0 / size;
    const double outline = std::max(7.0, px);
    const bool lettered = size >= 48;
    const double backAngle = -15;
    // A smaller tilt keeps the front card's edges clean at 32 pixels.
    const double frontAngle = size <= 32 ? 6 : 10;
    std::vector<Shape> s;

    const QPointF backCentre(98, 134);
    // Centred on the origin, as Placed needs. The front card, the diamond and the heart follow the
    // same rule.
    const QRectF back(-54, -78, 108, 156);
    s.push_back(
        {Placed(RoundedRect(back, 14), backCentre, backAngle), Qt::white, kOutline, outline});
    // Leaves a white border 13 units wide around the coloured field.
    const QRectF field = back.adjusted(13, 13, -13, -13);
    s.push_back({Placed(RoundedRect(field, 6), backCentre, backAngle), kNavy, {}, 0});
    // A light diamond in the middle of the back.
    QPainterPath diamond;
    diamond.moveTo(0, -34);
    diamond.lineTo(22, 0);
    diamond.lineTo(0, 34);
    diamond.lineTo(-22, 0);
    diamond.closeSubpath();
    s.push_back({Placed(diamond, backCentre, backAngle), kBlue, {}, 0});

    const QPointF frontCentre(158, 124);
    const QRectF front(-58, -82, 116, 164);
    s.push_back(
        {Placed(RoundedRect(front, 14), frontCentre, frontAngle), Qt::white, kOutline, outline});
    // Without letters the heart has the card to itself and is drawn larger. The box sits 6 units
    // below the card's middle: at 72 it runs from -30 to 42.
    const double heart = lettered ? 72 : 84;
    s.push_back({Placed(SuitPath(Suit::Hearts, QRectF(-heart / 2, -heart / 2 + 6, heart, heart)),
                        frontCentre, frontAngle),
                 kHeartRed,
                 {},
                 0});
    if (lettered) {
        // Below 64 pixels the letter is taller and heavier: at 48 a pixel is about 5.3 units, so a
        // 10-unit stroke covers nearly two.
        const double h = size >= 64 ? 34 : 40;
        const double w = size >= 64 ? 8 : 10;
        // The ace's index at the top-left corner and, turned half round, at the bottom-right.
        const QPainterPath index = RankPath(1, QPointF(-48, -74), h, w);
        s.push_back({Placed(index, frontCentre, frontAngle), kHeartRed, {}, 0});
        // The index is positioned relative to the card's centre, so another half turn carries it
        // to the opposite corner.
        s.push_back({Placed(index, frontCentre, frontAngle + 180), kHeartRed, {}, 0});
    }
    return s;
}

// The square the design occupies, with a margin, so that it fills the icon.
QRectF DesignBounds() {
    QRectF bounds;
    // Measured at 256 for every icon size, so all sizes and the SVG share one frame. The margin
    // takes up the slightly wider outlines of small icons.
    for (const Shape& shape : Shapes(256)) {
        // A pen is centred on its path, so half its width lies outside: 3.5 units for an outline
        // of 7.
        const double grow = shape.stroke.isValid() ? shape.strokeWidth / 2 : 0;
        bounds = bounds.united(shape.path.boundingRect().adjusted(-grow, -grow, grow, grow));
    }
    // Adds 7 units on each side. The longer side serves for both directions, which keeps the scale
    // in IconImage equal across and down.
    const double side = std::max(bounds.width(), bounds.height()) + 14;
    return QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
}

QString SvgNumber(double v) {
    // QString::number ignores the locale, so the decimal separator is a point, as SVG requires.
    return QString::number(v, 'f', 2);
}

QString SvgPath(const QPainterPath& path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M%1 %2").arg(SvgNumber(e.x), SvgNumber(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(SvgNumber(e.x), SvgNumber(e.y));
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic curve as three elements: this one holds the first control point,
            // the next two the second control point and the end.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(SvgNumber(e.x), SvgNumber(e.y), SvgNumber(c2.x), SvgNumber(c2.y),
                          SvgNumber(end.x), SvgNumber(end.y));
            // Skips the two data elements just used; the loop's own step then reaches the next
            // command.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return d;
}

// At 16 pixels a drawing cannot place its lines well enough, so that size is set pixel by
// pixel: the same two cards, the front one upright.
QImage SmallIcon() {
    // Each row must hold 16 characters, since the loop below reads every column.
    static const char* const rows[16] = {
        "                ", //
        "      ########  ", //
        "  ####........# ", //
        " #nnn#........# ", //
        " #nnn#........# ", //
        " #nnn#.rr..rr.# ", //
        " #nnn#.rrrrrr.# ", //
        " #nnn#.rrrrrr.# ", //
        " #nnn#..rrrr..# ", //
        " #nnn#...rr...# ", //
        " #nnn#........# ", //
        "  #nn#........# ", //
        "  #nn#........# ", //
        "  #nn#........# ", //
        "   ###########  ", //
        "                ", //
    };
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QColor c = Qt::transparent;
            switch (rows[y][x]) {
            case '#':
                c = kOutline;
                break;
            case '.':
                c = Qt::white;
                break;
            case 'r':
                c = kHeartRed;
                break;
            case 'n':
                // Every third diagonal is light: in row 3 only x = 3 is blue, in row 4 only x = 2.
                c = (x + y) % 3 == 0 ? kBlue : kNavy; // the back's lattice
                break;
            default:
                break;
            }
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

} // namespace

QImage IconImage(int size, bool antialiased) {
    if (size == 16)
        return SmallIcon();
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    const QRectF bounds = DesignBounds();
    // Points pass through the later call first: the frame's top-left corner moves to the origin,
    // then the frame is scaled to the icon's size.
    p.scale(size / bounds.width(), size / bounds.height());
    p.translate(-bounds.topLeft());
    for (const Shape& shape : Shapes(size)) {
        p.setBrush(shape.fill);
        if (shape.stroke.isValid())
            p.setPen(
                QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
        p.drawPath(shape.path);
    }
    return image;
}

QByteArray IconSvg() {
    // The view box does the framing, so the paths keep their design coordinates.
    const QRectF b = DesignBounds();
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                       "height=\"256\" viewBox=\"%1 %2 %3 %4\">\n")
            .arg(SvgNumber(b.x()), SvgNumber(b.y()), SvgNumber(b.width()), SvgNumber(b.height()));
    for (const Shape& shape : Shapes(256)) {
        // The fill rule is spelled out because SVG assumes nonzero while a QPainterPath starts as
        // even-odd; holes could otherwise fill in.
        svg += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\"")
                   .arg(shape.fill.name(), shape.path.fillRule() == Qt::WindingFill
                                               ? QStringLiteral("nonzero")
                                               : QStringLiteral("evenodd"));
        if (shape.stroke.isValid())
            svg += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                       .arg(shape.stroke.name(), SvgNumber(shape.strokeWidth));
        svg += QStringLiteral(" d=\"%1\"/>\n").arg(SvgPath(shape.path));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
