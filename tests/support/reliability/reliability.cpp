#include "tests/support/reliability/reliability.h"

#include "rules/settlement.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

std::string Short(const std::string& value) {
    constexpr std::size_t kKeep = 60;
    if (value.size() <= kKeep)
        return value;
    return value.substr(0, kKeep) + "... (" + std::to_string(value.size()) + " bytes)";
}

std::string Geometry(const QWidget* widget) {
    const QRect r = widget->geometry();
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

} // namespace

TableSnapshot Snapshot(const TForm1& form, const TestClock& clock) {
    TableSnapshot snap;
    const auto put = [&snap](std::string name, std::string value) {
        snap.items.emplace_back(std::move(name), std::move(value));
    };
    const TGameState& s = GameState;
    put("Money", std::to_string(s.Money));
    put("Bet", std::to_string(s.Bet));
    put("Wins", std::to_string(s.Wins));
    put("Losses", std::to_string(s.Losses));
    put("DealerTotal", std::to_string(s.DealerTotal));
    put("PlayerTotal", std::to_string(s.PlayerTotal));
    put("CardPos", std::to_string(s.CardPos));
    put("DealerCount", std::to_string(s.DealerCount));
    put("ResultText", s.ResultText);
    put("ClearAnswer", std::to_string(s.ClearAnswer));
    std::string cards;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        cards +=
            s.SuitLetter[slot] + s.RankText[slot] + "/" + std::to_string(s.CardValue[slot]) + " ";
    put("cards", cards);

    const QLabel* labels[] = {form.Label1,  form.Label2,  form.Label3, form.Label4, form.Label5,
                              form.Label6,  form.Label7,  form.Label8, form.Label9, form.Label10,
                              form.Label11, form.Label12, form.Label13};
    for (const QLabel* label : labels)
        put(label->objectName().toStdString(), label->text().toStdString());
    put("Edit1", form.Edit1->text().toStdString());
    put("visible", VisibleControls(form));
    put("Button3", form.Button3->text().toStdString() + " " + Geometry(form.Button3));
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const TImage* image = form.SlotImage(slot);
        const QSize size = image->Picture().size();
        put(image->objectName().toStdString(), image->FileName().toStdString() + " " +
                                                   std::to_string(size.width()) + "x" +
                                                   std::to_string(size.height()));
    }
    const QWidget* focus = QApplication::focusWidget();
    put("focus", focus ? focus->objectName().toStdString() : "(none)");
    const TTimer* timers[] = {form.Timer1.get(),  form.Timer2.get(), form.Timer3.get(),
                              form.Timer4.get(),  form.Timer5.get(), form.Timer6.get(),
                              form.Timer7.get(),  form.Timer8.get(), form.Timer9.get(),
                              form.Timer10.get(), form.Timer11.get()};
    std::string enabled;
    for (const TTimer* timer : timers)
        enabled += timer->Enabled() ? '1' : '0';
    put("timers", enabled + (clock.NextDue() ? " pending" : " idle"));
    return snap;
}

std::string Differences(const TableSnapshot& before, const TableSnapshot& after) {
    std::string out;
    for (std::size_t i = 0; i < before.items.size() && i < after.items.size(); ++i) {
        const auto& [name, was] = before.items[i];
        const std::string& now = after.items[i].second;
        if (was != now)
            out += name + ": " + Short(was) + " -> " + Short(now) + "\n";
    }
    return out;
}

std::string Printable(const QString& text, int keep) {
    std::string out;
    const QString shown = text.size() > keep ? text.left(keep) : text;
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        }
    }
    if (text.size() > keep)
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

int HardValue(const TGameState& state, int slot) {
    return std::min(CardRank(state, slot), 10);
}

int BestTotal(const TGameState& state, int first, int last) {
    int total = 0;
    bool ace = false;
    for (int slot = first; slot <= last; ++slot) {
        total += HardValue(state, slot);
        ace = ace || state.RankText[slot] == "01";
    }
    return ace && total + 10 <= 21 ? total + 10 : total;
}

HandOutcome WorkOutHand(const TGameState& state, int stake) {
    HandOutcome hand;
    const int lastPlayer = state.CardPos;
    hand.playerTotal = BestTotal(state, kFirstPlayerSlot, lastPlayer);
    hand.dealerCards = 2;
    hand.dealerTotal = BestTotal(state, 1, 2);
    while (hand.dealerTotal < 17 && hand.dealerCards < 7)
        hand.dealerTotal = BestTotal(state, 1, ++hand.dealerCards);

    const std::string& first = state.RankText[kFirstPlayerSlot];
    const std::string& second = state.RankText[kFirstPlayerSlot + 1];
    const bool blackJack = (first == "01" && HardValue(state, kFirstPlayerSlot + 1) == 10) ||
                           (second == "01" && HardValue(state, kFirstPlayerSlot) == 10);
    const int playerCards = lastPlayer - kFirstPlayerSlot + 1;
    const bool threeSevens = playerCards >= 3 && hand.playerTotal == 21 && first == "07" &&
                             second == "07" && state.RankText[kFirstPlayerSlot + 2] == "07";
    const auto settle = [&](const char* text, int multiple, int win, int loss) {
        hand.result = text;
        hand.returned = multiple * stake;
        hand.wins = win;
        hand.losses = loss;
    };
    if (blackJack)
        settle(kBlackJack, 3, 1, 0);
    else if (hand.playerTotal > 21)
        // A bust loses as a lower total does further down; the bonus hands in between apply
        // only to a player who has not bust, so the two branches cannot merge.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        settle(kLose, 0, 0, 1);
    else if (playerCards == 7)
        settle(kSevenCards, 4, 1, 0);
    else if (playerCards == 6)
        settle(kSixCards, 3, 1, 0);
    else if (threeSevens)
        settle(kThreeSeven, 3, 1, 0);
    else if (hand.dealerTotal > 21 || hand.playerTotal > hand.dealerTotal)
        settle(kWin, 2, 1, 0);
    else if (hand.playerTotal < hand.dealerTotal)
        settle(kLose, 0, 0, 1);
    else
        settle(kDraw, 1, 0, 0);
    return hand;
}

long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // (A file of /proc has no size, so it is read to its end rather than up to it.)
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
