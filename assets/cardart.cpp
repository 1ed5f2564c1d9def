#include "assets/cardart.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <string>

namespace {

const QColor kRed(200, 16, 24);
const QColor kBlack(20, 20, 24);
const QColor kBorder(52, 52, 60);
const QColor kInk(40, 30, 30);

constexpr double kCornerRadius = 4.0;
constexpr double kCentreX = kCardWidth / 2.0;
constexpr double kCentreY = kCardHeight / 2.0;

// --- Suit symbols, designed around the origin in a box of about 2 x 2 -----------------

QPainterPath HeartShape() {
    QPainterPath p;
    p.moveTo(0, 1.0);
    p.cubicTo(-0.3, 0.7, -1.0, 0.25, -1.0, -0.35);
    p.cubicTo(-1.0, -0.8, -0.68, -1.0, -0.48, -1.0);
    p.cubicTo(-0.2, -1.0, -0.05, -0.82, 0, -0.58);
    p.cubicTo(0.05, -0.82, 0.2, -1.0, 0.48, -1.0);
    p.cubicTo(0.68, -1.0, 1.0, -0.8, 1.0, -0.35);
    p.cubicTo(1.0, 0.25, 0.3, 0.7, 0, 1.0);
    p.closeSubpath();
    return p;
}

QPainterPath DiamondShape() {
    QPainterPath p;
    p.moveTo(0, -1);
    p.quadTo(0.32, -0.4, 0.78, 0);
    p.quadTo(0.32, 0.4, 0, 1);
    p.quadTo(-0.32, 0.4, -0.78, 0);
    p.quadTo(-0.32, -0.4, 0, -1);
    p.closeSubpath();
    return p;
}

// The flared foot shared by spades and clubs, from the joint at (±halfTop, top).
void AddStem(QPainterPath& p, double halfTop, double top) {
    QPainterPath stem;
    stem.moveTo(halfTop, top);
    stem.cubicTo(halfTop + 0.03, 0.7, 0.2, 0.94, 0.44, 1.0);
    stem.lineTo(-0.44, 1.0);
    stem.cubicTo(-0.2, 0.94, -halfTop - 0.03, 0.7, -halfTop, top);
    stem.closeSubpath();
    p.addPath(stem);
}

QPainterPath SpadeShape() {
    QPainterPath p;
    p.moveTo(0, -1);
    p.cubicTo(0.3, -0.62, 1.0, -0.28, 1.0, 0.18);
    p.cubicTo(1.0, 0.52, 0.76, 0.68, 0.52, 0.68);
    p.cubicTo(0.3, 0.68, 0.12, 0.56, 0.06, 0.42);
    p.lineTo(-0.06, 0.42);
    p.cubicTo(-0.12, 0.56, -0.3, 0.68, -0.52, 0.68);
    p.cubicTo(-0.76, 0.68, -1.0, 0.52, -1.0, 0.18);
    p.cubicTo(-1.0, -0.28, -0.3, -0.62, 0, -1);
    p.closeSubpath();
    AddStem(p, 0.07, 0.3);
    p.setFillRule(Qt::WindingFill);
    return p.simplified();
}

QPainterPath ClubShape() {
    QPainterPath p;
    const double r = 0.43;
    p.addEllipse(QPointF(0, -0.55), r, r);
    p.addEllipse(QPointF(-0.55, 0.14), r, r);
    p.addEllipse(QPointF(0.55, 0.14), r, r);
    p.addEllipse(QPointF(0, 0.0), 0.26, 0.26);
    AddStem(p, 0.08, 0.05);
    p.setFillRule(Qt::WindingFill);
    return p.simplified();
}

QPainterPath UnitSuit(Suit suit) {
    switch (suit) {
    case Suit::Spades:
        return SpadeShape();
    case Suit::Hearts:
        return HeartShape();
    case Suit::Diamonds:
        return DiamondShape();
    case Suit::Clubs:
        return ClubShape();
    }
    return {};
}

// --- Rank characters as centre lines of strokes, one unit tall ------------------------

struct Glyph {
    QPainterPath skeleton;
    double width; // advance without the stroke
};

Glyph GlyphOf(char c) {
    QPainterPath p;
    double w = 0.62;
    switch (c) {
    case 'A':
        w = 0.74;
        p.moveTo(0, 1);
        p.lineTo(0.37, 0);
        p.lineTo(0.74, 1);
        p.moveTo(0.13, 0.66);
        p.lineTo(0.61, 0.66);
        break;
    case '1':
        w = 0.3;
        p.moveTo(0.0, 0.2);
        p.lineTo(0.24, 0);
        p.lineTo(0.24, 1);
        break;
    case '2':
        p.moveTo(0.02, 0.22);
        p.cubicTo(0.06, 0.06, 0.18, 0, 0.31, 0);
        p.cubicTo(0.5, 0, 0.6, 0.12, 0.6, 0.28);
        p.cubicTo(0.6, 0.46, 0.44, 0.58, 0.0, 1.0);
        p.lineTo(0.62, 1.0);
        break;
    case '3':
        p.moveTo(0.04, 0.1);
        p.cubicTo(0.12, 0.03, 0.21, 0, 0.31, 0);
        p.cubicTo(0.48, 0, 0.58, 0.1, 0.58, 0.24);
        p.cubicTo(0.58, 0.38, 0.46, 0.46, 0.24, 0.46);
        p.moveTo(0.24, 0.46);
        p.cubicTo(0.5, 0.46, 0.62, 0.58, 0.62, 0.73);
        p.cubicTo(0.62, 0.9, 0.48, 1, 0.3, 1);
        p.cubicTo(0.18, 1, 0.08, 0.96, 0.0, 0.88);
        break;
    case '4':
        w = 0.66;
        p.moveTo(0.5, 1);
        p.lineTo(0.5, 0);
        p.lineTo(0, 0.7);
        p.lineTo(0.66, 0.7);
        break;
    case '5':
        p.moveTo(0.58, 0);
        p.lineTo(0.1, 0);
        p.lineTo(0.05, 0.45);
        p.cubicTo(0.14, 0.39, 0.22, 0.37, 0.31, 0.37);
        p.cubicTo(0.5, 0.37, 0.62, 0.5, 0.62, 0.68);
        p.cubicTo(0.62, 0.88, 0.48, 1, 0.29, 1);
        p.cubicTo(0.17, 1, 0.07, 0.95, 0, 0.88);
        break;
    case '6':
    case '9':
        p.moveTo(0.57, 0.07);
        p.cubicTo(0.49, 0.02, 0.41, 0, 0.34, 0);
        p.cubicTo(0.12, 0, 0.01, 0.24, 0.01, 0.64);
        p.addEllipse(QPointF(0.315, 0.68), 0.305, 0.32);
        if (c == '9')
            p = QTransform(-1, 0, 0, -1, 0.62, 1).map(p); // a six turned half round
        break;
    case '7':
        p.moveTo(0, 0);
        p.lineTo(0.62, 0);
        p.cubicTo(0.42, 0.28, 0.28, 0.6, 0.24, 1);
        break;
    case '8':
        p.addEllipse(QPointF(0.31, 0.245), 0.25, 0.245);
        p.addEllipse(QPointF(0.31, 0.735), 0.3, 0.265);
        break;
    case '0':
        w = 0.5;
        p.addEllipse(QPointF(0.25, 0.5), 0.25, 0.5);
        break;
    case 'J':
        w = 0.5;
        p.moveTo(0.12, 0);
        p.lineTo(0.5, 0);
        p.moveTo(0.42, 0);
        p.lineTo(0.42, 0.7);
        p.cubicTo(0.42, 0.92, 0.32, 1, 0.2, 1);
        p.cubicTo(0.1, 1, 0.02, 0.94, 0, 0.84);
        break;
    case 'Q':
        w = 0.74;
        p.addEllipse(QPointF(0.37, 0.48), 0.37, 0.48);
        p.moveTo(0.44, 0.72);
        p.lineTo(0.76, 1.04);
        break;
    case 'K':
        w = 0.64;
        p.moveTo(0, 0);
        p.lineTo(0, 1);
        p.moveTo(0.62, 0);
        p.lineTo(0.0, 0.64);
        p.moveTo(0.2, 0.44);
        p.lineTo(0.64, 1);
        break;
    default:
        break;
    }
    return {p, w};
}

std::string RankLetters(int rank) {
    switch (rank) {
    case 1:
        return "A";
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    default:
        return std::to_string(rank);
    }
}

// --- Painting helpers ------------------------------------------------------------------

QImage TableImage(int scale) {
    QImage image(kCardWidth * scale, kCardHeight * scale, QImage::Format_RGB32);
    image.fill(kTableGreen);
    return image;
}

// Every shape is given in the 55 x 79 design's coordinates; a denser picture is the same
// drawing under a larger scale, so its edges fall on its own pixels.
void BeginPainting(QPainter& p, int scale) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (scale != 1)
        p.scale(scale, scale);
}

// The white card with its rounded corners and thin border.
void PaintBlank(QPainter& p) {
    p.setPen(QPen(kBorder, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, kCardWidth - 1, kCardHeight - 1), kCornerRadius,
                      kCornerRadius);
    p.setPen(Qt::NoPen);
}

// Turns the painter half round about the card's centre: the lower end of a card repeats the
// upper end upside down.
void TurnHalfRound(QPainter& p) {
    p.translate(kCardWidth, kCardHeight);
    p.rotate(180);
}

QPainterPath Turned(const QPainterPath& path, QPointF centre) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(180);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

// Rank and small suit at the top-left corner.
void PaintIndex(QPainter& p, Suit suit, int rank) {
    const QColor colour = SuitColour(suit);
    const double height = 8.5;
    const double weight = 1.5;
    QPainterPath text = RankPath(rank, QPointF(0, 3), height, weight);
    const double centre = 6.5;
    text.translate(centre - text.boundingRect().center().x(), 0);
    p.fillPath(text, colour);
    p.fillPath(SuitPath(suit, QRectF(centre - 3, 13.5, 6, 7)), colour);
}

void PaintIndices(QPainter& p, Suit suit, int rank) {
    PaintIndex(p, suit, rank);
    p.save();
    TurnHalfRound(p);
    PaintIndex(p, suit, rank);
    p.restore();
}

// The pips of the number cards in their customary places: three columns and rows given as
// a fraction of the pip field's height.
struct Pip {
    int column; // 0 left, 1 centre, 2 right
    double row; // 0 top ... 1 bottom
};

std::vector<Pip> PipLayout(int rank) {
    const double third = 1.0 / 3.0;
    switch (rank) {
    case 2:
        return {{1, 0}, {1, 1}};
    case 3:
        return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
    case 6:
        return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 7:
        return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 8:
        return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
    case 9:
        return {{0, 0},         {2, 0},         {0, third}, {2, third}, {1, 0.5},
                {0, 2 * third}, {2, 2 * third}, {0, 1},     {2, 1}};
    case 10:
        return {{0, 0},         {2, 0},         {1, third / 2},     {0, third}, {2, third},
                {0, 2 * third}, {2, 2 * third}, {1, 1 - third / 2}, {0, 1},     {2, 1}};
    default:
        return {};
    }
}

void PaintPips(QPainter& p, Suit suit, int rank) {
    const double columns[] = {18.0, kCentreX, 37.0};
    const double top = 13.5;
    const double bottom = kCardHeight - top;
    const double pipWidth = 8.2;
    const double pipHeight = 9.2;
    for (const Pip& pip : PipLayout(rank)) {
        const QPointF centre(columns[pip.column], top + pip.row * (bottom - top));
        QPainterPath path = SuitPath(suit, QRectF(centre.x() - pipWidth / 2,
                                                  centre.y() - pipHeight / 2, pipWidth, pipHeight));
        // Pips below the middle point the other way, as on printed cards.
        if (pip.row > 0.5)
            path = Turned(path, centre);
        p.fillPath(path, SuitColour(suit));
    }
}

void PaintAce(QPainter& p, Suit suit) {
    const QColor colour = SuitColour(suit);
    if (suit == Suit::Spades) {
        // The ace of spades gets the larger, outlined pip it traditionally carries.
        const QRectF box(kCentreX - 15, kCentreY - 16, 30, 32);
        const QPainterPath pip = SuitPath(suit, box);
        p.fillPath(pip, colour);
        QPainterPathStroker inner;
        inner.setWidth(0.9);
        const QPainterPath ring = SuitPath(suit, box.adjusted(4.5, 4.5, -4.5, -4.5));
        p.fillPath(inner.createStroke(ring), Qt::white);
        return;
    }
    p.fillPath(SuitPath(suit, QRectF(kCentreX - 12, kCentreY - 13, 24, 26)), colour);
}

// --- Court cards -------------------------------------------------------------------------

struct Court {
    QColor robe;
    QColor trim;
};

const QColor kGold(232, 184, 36);
const QColor kSkin(250, 214, 174);
const QColor kPanel(255, 246, 218);

Court CourtColours(int rank) {
    switch (rank) {
    case 11:
        return {QColor(224, 160, 32), QColor(36, 72, 168)};
    case 12:
        return {QColor(36, 72, 168), kGold};
    default:
        return {QColor(196, 30, 40), kGold};
    }
}

void FillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, double pen = 0.7) {
    p.setPen(QPen(kInk, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// The upper half of a court figure, in card coordinates; the lower half is the same turned
// half round.
void PaintCourtHalf(QPainter& p, Suit suit, int rank) {
    const Court colours = CourtColours(rank);
    const double cx = kCentreX;

    // Robe and shoulders.
    QPainterPath robe;
    robe.moveTo(16.5, 40);
    robe.lineTo(17.5, 31.5);
    robe.quadTo(18.2, 27.6, 22.5, 27.2);
    robe.lineTo(32.5, 27.2);
    robe.quadTo(36.8, 27.6, 37.5, 31.5);
    robe.lineTo(38.5, 40);
    robe.closeSubpath();
    FillOutlined(p, robe, colours.robe);
    // A band of trim down the front and the collar.
    QPainterPath band;
    band.addRect(QRectF(cx - 1.6, 31, 3.2, 9));
    FillOutlined(p, band, colours.trim, 0.5);
    QPainterPath collar;
    collar.moveTo(22.2, 27.3);
    collar.lineTo(cx, 33.2);
    collar.lineTo(32.8, 27.3);
    collar.closeSubpath();
    FillOutlined(p, collar, colours.trim, 0.6);

    // Hair behind the head.
    if (rank == 12) {
        QPainterPath hair;
        hair.addEllipse(QPointF(cx, 23), 6.2, 6.6);
        FillOutlined(p, hair, QColor(236, 196, 64), 0.6);
    }

    // Head.
    QPainterPath head;
    head.addEllipse(QPointF(cx, 21.8), 4.1, 4.7);
    FillOutlined(p, head, kSkin);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(cx - 1.6, 21.2), 0.55, 0.55);
    p.drawEllipse(QPointF(cx + 1.6, 21.2), 0.55, 0.55);
    p.setPen(QPen(QColor(190, 40, 40), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 1.0, 24.1), QPointF(cx + 1.0, 24.1));
    p.setPen(Qt::NoPen);

    if (rank == 13) {
        // Beard.
        QPainterPath beard;
        beard.moveTo(cx - 3.8, 23.0);
        beard.quadTo(cx - 3.2, 28.6, cx, 29.4);
        beard.quadTo(cx + 3.2, 28.6, cx + 3.8, 23.0);
        beard.quadTo(cx, 26.2, cx - 3.8, 23.0);
        beard.closeSubpath();
        FillOutlined(p, beard, QColor(238, 238, 238), 0.6);
    }

    if (rank == 11) {
        // A cap with a feather.
        QPainterPath feather;
        feather.moveTo(cx + 3.5, 16.5);
        feather.quadTo(cx + 8.5, 10.5, cx + 10, 13.5);
        feather.quadTo(cx + 7.5, 14.5, cx + 4.5, 18);
        feather.closeSubpath();
        FillOutlined(p, feather, Qt::white, 0.6);
        QPainterPath cap;
        cap.moveTo(cx - 5.4, 19.2);
        cap.quadTo(cx - 5.6, 13.4, cx, 13.2);
        cap.quadTo(cx + 5.6, 13.4, cx + 5.4, 19.2);
        cap.quadTo(cx, 17.6, cx - 5.4, 19.2);
        cap.closeSubpath();
        FillOutlined(p, cap, QColor(196, 30, 40));
    } else {
        // A crown: three spikes for the king, three beads for the queen.
        QPainterPath crown;
        const double base = 17.6;
        if (rank == 13) {
            crown.moveTo(cx - 4.4, base);
            crown.lineTo(cx - 4.8, 11.4);
            crown.lineTo(cx - 2.2, 14.6);
            crown.lineTo(cx, 10.6);
            crown.lineTo(cx + 2.2, 14.6);
            crown.lineTo(cx + 4.8, 11.4);
            crown.lineTo(cx + 4.4, base);
        } else {
            crown.moveTo(cx - 3.6, base);
            crown.lineTo(cx - 3.8, 14.2);
            crown.lineTo(cx - 1.6, 15.6);
            crown.lineTo(cx, 13.4);
            crown.lineTo(cx + 1.6, 15.6);
            crown.lineTo(cx + 3.8, 14.2);
            crown.lineTo(cx + 3.6, base);
        }
        crown.closeSubpath();
        FillOutlined(p, crown, kGold, 0.6);
        if (rank == 12) {
            p.setBrush(QColor(196, 30, 40));
            p.setPen(QPen(kInk, 0.4));
            for (double dx : {-3.8, 0.0, 3.8})
                p.drawEllipse(QPointF(cx + dx, dx == 0 ? 13.0 : 13.9), 0.9, 0.9);
            p.setPen(Qt::NoPen);
        }
    }

    // What the figure holds, at its side.
    const double side = 39.2;
    if (rank == 13) {
        p.setPen(QPen(QColor(120, 124, 136), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(side, 9.5), QPointF(side, 30));
        p.setPen(QPen(kGold, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(side - 2.2, 26), QPointF(side + 2.2, 26));
        p.drawLine(QPointF(side, 26), QPointF(side, 31));
    } else if (rank == 12) {
        p.setPen(QPen(QColor(40, 130, 60), 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(side, 15), QPointF(side, 30));
        p.setPen(QPen(kInk, 0.4));
        p.setBrush(QColor(214, 40, 60));
        p.drawEllipse(QPointF(side, 13.2), 2.1, 2.1);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(side, 13.2), 0.8, 0.8);
    } else {
        p.setPen(QPen(QColor(128, 84, 40), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(side, 12), QPointF(side, 31));
        QPainterPath blade;
        blade.moveTo(side, 7.8);
        blade.lineTo(side + 1.6, 11);
        blade.lineTo(side, 13.2);
        blade.lineTo(side - 1.6, 11);
        blade.closeSubpath();
        FillOutlined(p, blade, QColor(170, 176, 188), 0.5);
    }
    p.setPen(Qt::NoPen);

    // The suit, small, at the figure's other side.
    p.fillPath(SuitPath(suit, QRectF(13.8, 8.2, 6, 6.6)), SuitColour(suit));
}

void PaintCourt(QPainter& p, Suit suit, int rank) {
    const QRectF frame(11.5, 5.5, kCardWidth - 23, kCardHeight - 11);
    p.setBrush(kPanel);
    p.setPen(Qt::NoPen);
    p.drawRect(frame);
    const QRectF upper(12, 6, frame.width() - 1, kCentreY - 6);
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1)
            TurnHalfRound(p);
        p.setClipRect(upper);
        PaintCourtHalf(p, suit, rank);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(SuitColour(suit), 1.0));
    p.drawRect(frame);
    p.drawLine(QPointF(12, kCentreY), QPointF(frame.right() - 0.5, kCentreY));
    p.setPen(Qt::NoPen);
}

} // namespace

bool IsRed(Suit suit) {
    return suit == Suit::Hearts || suit == Suit::Diamonds;
}

QColor SuitColour(Suit suit) {
    return IsRed(suit) ? kRed : kBlack;
}

QPainterPath SuitPath(Suit suit, const QRectF& box) {
    const QPainterPath unit = UnitSuit(suit);
    const QRectF bounds = unit.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(unit);
}

QPainterPath RankPath(int rank, QPointF topLeft, double height, double weight) {
    const double scale = height - weight; // the stroke adds half its weight on each side
    const double gap = 0.12;
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    double x = 0;
    for (char c : RankLetters(rank)) {
        const Glyph g = GlyphOf(c);
        QTransform t;
        t.translate(topLeft.x() + weight / 2 + x * scale, topLeft.y() + weight / 2);
        t.scale(scale, scale);
        result.addPath(stroker.createStroke(t.map(g.skeleton)));
        x += g.width + gap;
    }
    return result.simplified();
}

QImage CardFace(Suit suit, int rank, int scale) {
    QImage image = TableImage(scale);
    QPainter p(&image);
    BeginPainting(p, scale);
    PaintBlank(p);
    if (rank == 1)
        PaintAce(p, suit);
    else if (rank >= 11)
        PaintCourt(p, suit, rank);
    else
        PaintPips(p, suit, rank);
    PaintIndices(p, suit, rank);
    return image;
}

QImage CardBack(int scale) {
    QImage image = TableImage(scale);
    QPainter p(&image);
    BeginPainting(p, scale);
    PaintBlank(p);

    const QRectF field(3.5, 3.5, kCardWidth - 7, kCardHeight - 7);
    QPainterPath fieldPath;
    fieldPath.addRoundedRect(field, 2.5, 2.5);
    p.fillPath(fieldPath, QColor(28, 54, 150));

    // A lattice of light diagonal lines over the blue field.
    p.save();
    p.setClipPath(fieldPath);
    p.setPen(QPen(QColor(120, 156, 232), 0.9));
    const double step = 5.0;
    for (double d = -kCardHeight; d < kCardWidth + kCardHeight; d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + kCardHeight, kCardHeight));
        p.drawLine(QPointF(d, kCardHeight), QPointF(d + kCardHeight, 0));
    }
    p.restore();

    // A white line inside the field's edge and a medallion in the middle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.0));
    p.drawRoundedRect(field.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);
    QPainterPath medallion;
    medallion.moveTo(kCentreX, kCentreY - 11);
    medallion.lineTo(kCentreX + 8, kCentreY);
    medallion.lineTo(kCentreX, kCentreY + 11);
    medallion.lineTo(kCentreX - 8, kCentreY);
    medallion.closeSubpath();
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(QColor(28, 54, 150));
    p.drawPath(medallion);
    p.setPen(Qt::NoPen);
    p.fillPath(SuitPath(Suit::Spades, QRectF(kCentreX - 3.5, kCentreY - 4.5, 7, 9)),
               QColor(236, 240, 255));
    return image;
}

QImage EmptyPlace(int scale) {
    QImage image = TableImage(scale);
    QPainter p(&image);
    BeginPainting(p, scale);
    p.setPen(QPen(QColor(150, 206, 150), 1.0));
    p.setBrush(QColor(0, 104, 0));
    p.drawRoundedRect(QRectF(1.5, 1.5, kCardWidth - 3, kCardHeight - 3), kCornerRadius,
                      kCornerRadius);
    return image;
}
