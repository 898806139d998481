/*
 * Draws the skin's backgrounds, panels, buttons and language buttons with QPainter and saves them.
 * WriteSkinPictures drives it all: it calls the drawing functions one after another, passes each
 * canvas to FinishOpaque or FinishWithAlpha and saves the result. The drawing functions share no
 * changing state; each returns a fresh canvas, and the dialogs and list panels start from
 * PopupPlate or GlassPanel and paint wells, sockets and lines over it. Positions are fixed pixel
 * numbers, so moving one part of a layout usually means moving its neighbours too.
 */
#include "SkinPictures.h"

#include <QList>
#include <functional>
#include <utility>

#include "SkinCanvas.h"

namespace skin {

namespace {

// A popup's face: rounded dark plate, title strip, cyan rule and corner brackets.
QImage PopupPlate(int width, int height, int titleBottom) {
    QImage canvas = NewCanvas(width, height);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, width, height);
    // A pen 1 wide reaches half a pixel to each side of its path, so this inset puts the outline
    // exactly on the outermost pixels; without it half the stroke would fall off the canvas.
    const QPainterPath plate = RoundedBox(all.adjusted(0.5, 0.5, -0.5, -0.5), 9);
    FillGradient(p, plate, all, QColor(30, 35, 44), kDeep);
    Hatch(p, plate, 7, QColor(255, 255, 255, 6));
    QPainterPath strip;
    strip.addRect(0, 0, width, titleBottom);
    // Intersecting with the plate keeps its round top corners; a plain rectangle would fill corner
    // pixels that have to stay transparent.
    FillGradient(p, plate.intersected(strip), QRectF(0, 0, width, titleBottom), QColor(40, 47, 58),
                 QColor(22, 26, 33));
    QLinearGradient rule(0, 0, width, 0);
    // The ends carry the accent's red, green and blue with alpha 0, so the line fades out without
    // changing hue.
    rule.setColorAt(0, QColor(0, 229, 255, 0));
    rule.setColorAt(0.5, kAccent);
    rule.setColorAt(1, QColor(0, 229, 255, 0));
    p.fillRect(QRectF(8, titleBottom, width - 16, 1.5), rule);
    // The outline follows the fills, because the title strip would otherwise cover its inner half
    // along the top.
    p.setPen(QPen(kEdge, 1));
    p.drawPath(plate);
    CornerBrackets(p, all.adjusted(3, 3, -3, -3), 10, kAccentDim);
    return canvas;
}

// A recessed well where a list or a field sits.
void Well(QPainter& p, const QRectF& area, int alpha = 255) {
    // `alpha` reaches only the two fill colours; the dark rim and the light lower edge keep their
    // own strength. On the glass panels 170 lets the plate show through.
    const QPainterPath well = RoundedBox(area, 4);
    FillGradient(p, well, area, QColor(6, 8, 11, alpha), QColor(14, 17, 22, alpha));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawPath(well);
    p.setPen(QPen(QColor(70, 80, 95, 120), 1));
    p.drawLine(area.bottomLeft() + QPointF(4, 0), area.bottomRight() - QPointF(4, 0));
}

// A socket drawn behind a caption-only button so it reads as pressable.
void Socket(QPainter& p, const QRectF& area) {
    const QPainterPath socket = RoundedBox(area, area.height() / 2);
    FillGradient(p, socket, area, QColor(38, 45, 56), QColor(20, 24, 30));
    p.setPen(QPen(kEdge, 1));
    p.drawPath(socket);
}

// A panel composed over the main window: translucent glass, title strip, brackets.
QImage GlassPanel(int width, int height) {
    QImage canvas = NewCanvas(width, height);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, width, height);
    const QPainterPath plate = RoundedBox(all.adjusted(0.5, 0.5, -0.5, -0.5), 6);
    // Alphas below 255 make the panel translucent, so it has to be finished with FinishWithAlpha;
    // FinishOpaque would lay it over the dark matte.
    FillGradient(p, plate, all, QColor(24, 29, 37, 236), QColor(12, 14, 19, 244));
    QPainterPath strip;
    strip.addRect(0, 0, width, 17);
    FillGradient(p, plate.intersected(strip), QRectF(0, 0, width, 17), QColor(44, 52, 64, 250),
                 QColor(26, 31, 40, 250));
    // Two pieces make one rule: at a width of 290 the bright part ends at 130.5 and the faint one
    // goes on to 284, 6 short of the right edge.
    p.fillRect(QRectF(0, 17, width * 0.45, 1.5), kAccent);
    p.fillRect(QRectF(width * 0.45, 17, width * 0.55 - 6, 1), QColor(0, 229, 255, 70));
    p.setPen(QPen(QColor(70, 82, 98, 230), 1));
    p.drawPath(plate);
    CornerBrackets(p, all.adjusted(2, 2, -2, -2), 8, QColor(0, 200, 230, 200));
    return canvas;
}

// A pill-shaped button face; `lit` is the pointer-over look.
QImage PillButton(int width, int height, bool lit) {
    QImage canvas = NewCanvas(width, height);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(1, 1, width - 2, height - 2);
    // The radius is 6 unless the button is lower than 14 pixels; then half the inner height is
    // used, so the corners cannot overlap. A height of 20 gives min(6, 9) = 6.
    const QPainterPath pill = RoundedBox(area, std::min(6.0, (height - 2) / 2.0));
    if (lit) {
        FillGradient(p, pill, area, QColor(0, 150, 175), QColor(0, 70, 88));
        p.setPen(QPen(kAccent, 1.2));
    } else {
        FillGradient(p, pill, area, QColor(46, 54, 66), QColor(20, 24, 30));
        p.setPen(QPen(QColor(0, 170, 195), 1));
    }
    p.drawPath(pill);
    p.setPen(QPen(QColor(255, 255, 255, lit ? 70 : 30), 1));
    p.drawLine(QPointF(area.left() + 5, area.top() + 1.5), QPointF(area.right() - 5, area.top() + 1.5));
    return canvas;
}

// The scroll arrows: a slim bar with a chevron pointing up or down.
QImage ArrowButton(bool up, bool lit) {
    constexpr int w = 90, h = 18;
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(1, 1, w - 2, h - 2);
    const QPainterPath bar = RoundedBox(area, 8);
    FillGradient(p, bar, area, lit ? QColor(0, 95, 115) : QColor(38, 45, 56),
                 lit ? QColor(0, 48, 60) : QColor(18, 22, 28));
    p.setPen(QPen(lit ? kAccent : kEdge, 1));
    p.drawPath(bar);
    QPainterPath chevron;
    // y grows downwards: for `up` the ends lie at 9 + 3 = 12 and the tip at 9 - 3 = 6; the
    // negative dy swaps them.
    const qreal cy = h / 2.0, dy = up ? 3 : -3;
    chevron.moveTo(w / 2.0 - 9, cy + dy);
    chevron.lineTo(w / 2.0, cy - dy);
    chevron.lineTo(w / 2.0 + 9, cy + dy);
    // The glow goes first so that the sharp stroke lies on top of it.
    if (lit) Glow(p, chevron, kAccent, 5);
    p.setPen(QPen(lit ? QColor(230, 255, 255) : kSilver, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    return canvas;
}

// The click-mode rows: a strip the caption sits on, with a marker at its right end.
QImage ModeStrip(bool chosen) {
    constexpr int w = 150, h = 15;
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    HorizontalStrip(p, QRectF(0.5, 0.5, w - 1, h - 1), 3, chosen ? QColor(0, 92, 110) : QColor(30, 35, 44),
                    chosen ? QColor(0, 40, 50) : QColor(18, 21, 27), chosen ? kAccent : QColor(52, 60, 72));
    const QPainterPath diamond = Diamond(QPointF(w - 10, h / 2.0), 4);
    if (chosen) {
        p.fillPath(diamond, kAccent);
    } else {
        // The unchosen marker is only outlined, so the two states differ by more than colour.
        p.setPen(QPen(QColor(110, 120, 132), 1));
        p.drawPath(diamond);
    }
    return canvas;
}

// Draws the full bar or the empty trough with the same size and outline path, so the two match
// pixel for pixel when one is laid over the other.
QImage ProgressBar(bool filled) {
    constexpr int w = 222, h = 14;
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.5, 0.5, w - 1, h - 1);
    const QPainterPath bar = RoundedBox(area, 6.5);
    if (filled) {
        QLinearGradient fill(0, 0, w, 0);
        fill.setColorAt(0, QColor(0, 110, 160));
        fill.setColorAt(1, kAccent);
        p.fillPath(bar, fill);
        // save and restore confine the clip to the stripes; if it stayed set, the outline drawn
        // later would lose its outer half.
        p.save();
        p.setClipPath(bar);
        p.setPen(QPen(QColor(255, 255, 255, 40), 3));
        // Each stripe climbs 14 pixels over 14 pixels. Starting at -h, the first two run from
        // (-14, 14) to (0, 0) and from (-4, 14) to (10, 0), so the left end is striped too.
        for (int x = -h; x < w; x += 10) p.drawLine(QPointF(x, h), QPointF(x + h, 0));
        p.restore();
        p.setPen(QPen(QColor(180, 250, 255), 1));
    } else {
        FillGradient(p, bar, area, QColor(4, 6, 9), QColor(20, 24, 30));
        p.setPen(QPen(kEdge, 1));
    }
    p.drawPath(bar);
    return canvas;
}

// The main window: header with profile sockets, deck areas under each panel,
// and a control deck for Advanced, Apply and Cancel.
QImage MainWindow() {
    constexpr int w = 800, h = 760;
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, w, h);
    const QPainterPath plate = RoundedBox(all.adjusted(0.5, 0.5, -0.5, -0.5), 14);
    FillGradient(p, plate, all, QColor(26, 31, 39), QColor(8, 10, 13));
    Hatch(p, plate, 9, QColor(255, 255, 255, 5));

    // header
    QPainterPath header;
    header.addRect(0, 0, w, 64);
    FillGradient(p, plate.intersected(header), QRectF(0, 0, w, 64), QColor(44, 52, 64), QColor(18, 22, 28));
    QLinearGradient rule(0, 0, w, 0);
    rule.setColorAt(0, QColor(0, 229, 255, 0));
    rule.setColorAt(0.15, kAccent);
    rule.setColorAt(0.85, kAccent);
    rule.setColorAt(1, QColor(0, 229, 255, 0));
    p.fillRect(QRectF(0, 63, w, 2), rule);

    // brand mark at the top left
    Glow(p, Diamond(QPointF(26, 20), 12), kAccent, 6);
    p.setFont(PictureFont(11, true));
    p.setPen(kAccent);
    p.drawText(QRectF(44, 6, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVANE"));

    // five profile sockets
    for (int i = 0; i < 5; ++i) {
        // Slots are 50 wide from x = 100 and the hexagon takes the middle 42: the first spans 104
        // to 146, the fifth 304 to 346.
        const QRectF tab(100 + 50 * i + 4, 12, 42, 46);
        QPainterPath hex;
        hex.moveTo(tab.center().x(), tab.top());
        hex.lineTo(tab.right(), tab.top() + 11);
        hex.lineTo(tab.right(), tab.bottom() - 11);
        hex.lineTo(tab.center().x(), tab.bottom());
        hex.lineTo(tab.left(), tab.bottom() - 11);
        hex.lineTo(tab.left(), tab.top() + 11);
        hex.closeSubpath();
        FillGradient(p, hex, tab, QColor(36, 43, 54), QColor(14, 17, 22));
        p.setPen(QPen(QColor(0, 150, 175), 1));
        p.drawPath(hex);
    }
    // H, A and X sockets
    for (int x : {670, 700, 730}) {
        const QRectF socket(x, 30, 20, 20);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(QColor(14, 17, 22));
        p.drawEllipse(socket.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // drawPath fills with the current brush: if the sockets' brush stayed set, the outlines below
    // would paint over the gradients of the decks, the cells and the whole plate.
    p.setBrush(Qt::NoBrush);

    // decks under the panels: the left editor, the button list, the picture
    const QList<QRectF> decks = {QRectF(6, 70, 488, 684), QRectF(498, 70, 296, 254),
                                 QRectF(498, 396, 296, 248)};
    for (const QRectF& deck : decks) {
        const QPainterPath d = RoundedBox(deck, 8);
        FillGradient(p, d, deck, QColor(16, 19, 24), QColor(11, 13, 17));
        p.setPen(QPen(QColor(44, 52, 63), 1));
        p.drawPath(d);
    }
    // between the list and the picture: a status strip of small cells
    for (int i = 0; i < 12; ++i) {
        // The cells sit in the gap between the decks, which runs from y 324 to 396. The twelfth
        // spans x 766.5 to 784.5, inside the decks' right edge at 794.
        const QRectF cell(508 + i * 23.5, 344, 18, 32);
        const QPainterPath c = RoundedBox(cell, 3);
        // The remainder scatters the brightness but gives the same picture on each run: i = 3
        // gives 60 + 111 = 171, i = 4 gives 60 + 148 % 140 = 68. The result stays within 60 to
        // 199, so the colour parts below are in range.
        const int glow = 60 + (i * 37) % 140;
        FillGradient(p, c, cell, QColor(0, glow / 2, glow / 2 + 10), QColor(8, 12, 16));
        p.setPen(QPen(QColor(0, 150, 175, 120), 1));
        p.drawPath(c);
    }
    // control deck
    const QRectF deck(640, 646, 154, 102);
    const QPainterPath controls = RoundedBox(deck, 8);
    FillGradient(p, controls, deck, QColor(22, 26, 33), QColor(12, 14, 18));
    p.setPen(QPen(QColor(0, 150, 175, 160), 1));
    p.drawPath(controls);

    p.setPen(QPen(kEdge, 1.2));
    p.drawPath(plate);
    CornerBrackets(p, all.adjusted(5, 5, -5, -5), 18, kAccentDim);
    return canvas;
}

QImage ListPanelSmall() {
    QImage canvas = GlassPanel(290, 300);
    // A second painter is possible here because GlassPanel's own ended when it returned; an image
    // takes one painter at a time.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    Well(p, QRectF(6, 23, 278, 272), 170);
    return canvas;
}

QImage ListPanelLarge() {
    QImage canvas = GlassPanel(480, 680);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    Well(p, QRectF(6, 23, 208, 650), 170);
    // The divider at 222 stands 8 to the right of the well, which ends at 6 + 208 = 214; the wider
    // part beyond it stays plain glass.
    p.setPen(QPen(QColor(0, 229, 255, 60), 1));
    p.drawLine(QPointF(222, 30), QPointF(222, 666));
    return canvas;
}

QImage LanguageDialog() {
    QImage canvas = PopupPlate(210, 310, 25);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    Well(p, QRectF(4, 47, 202, 201));
    Socket(p, QRectF(48, 285, 54, 20));
    Socket(p, QRectF(138, 285, 54, 20));
    return canvas;
}

QImage FileDialog() {
    QImage canvas = PopupPlate(240, 375, 25);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    Well(p, QRectF(70, 63, 166, 199));
    Well(p, QRectF(110, 296, 124, 27));
    // a level gauge beside the list
    for (int i = 0; i < 12; ++i) {
        // Twelve cells at a pitch of 16.5 run from y 66 to 259.5, alongside the list's well from
        // 63 to 262; a new well height needs a new pitch.
        const QRectF cell(22, 66 + i * 16.5, 30, 12);
        const QPainterPath c = RoundedBox(cell, 2);
        const int level = i < 4 ? 40 : (i < 8 ? 90 : 160);
        FillGradient(p, c, cell, QColor(0, level, level + 15), QColor(6, 14, 18));
        p.setPen(QPen(QColor(0, 170, 195, 110), 1));
        p.drawPath(c);
    }
    return canvas;
}

QImage SettingsDialog() {
    QImage canvas = PopupPlate(444, 210, 44);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 229, 255, 70), 1));
    p.drawLine(QPointF(222, 54), QPointF(222, 164));
    return canvas;
}

QImage InfoDialog() {
    QImage canvas = PopupPlate(288, 130, 16);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // Alpha 120 leaves the plate's gradient and hatch visible through the well; the plate beneath
    // is solid, so the result is still opaque there.
    Well(p, QRectF(4, 29, 280, 51), 120);
    return canvas;
}

// The rules dialog: the list's well with a command column beside it, the
// pattern's field, and the rows of profile choices under them.
QImage RulesDialog() {
    QImage canvas = PopupPlate(460, 424, 32);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // The well ends at x 316, which leaves 144 pixels to its right for the command column.
    Well(p, QRectF(14, 38, 302, 192));
    Well(p, QRectF(104, 236, 210, 29));
    p.setPen(QPen(QColor(0, 229, 255, 70), 1));
    p.drawLine(QPointF(16, 327), QPointF(444, 327));
    p.drawLine(QPointF(16, 386), QPointF(444, 386));
    return canvas;
}

// One language button: a code badge and the language's own name in its script.
QImage LanguageButton(const QString& code, const QString& name, bool chosen) {
    constexpr int w = 196, h = 20;
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    HorizontalStrip(p, QRectF(0.5, 0.5, w - 1, h - 1), 4, chosen ? QColor(0, 90, 108) : QColor(30, 35, 44),
                    chosen ? QColor(0, 36, 46) : QColor(16, 19, 24), chosen ? kAccent : QColor(50, 58, 70));

    const QRectF badge(4, 3, 26, 14);
    const QPainterPath b = RoundedBox(badge, 3);
    p.fillPath(b, chosen ? kAccent : QColor(52, 60, 72));
    p.setFont(PictureFont(9, true));
    p.setPen(chosen ? QColor(0, 30, 36) : kSilver);
    p.drawText(badge, Qt::AlignCenter, code);

    QFont font = PictureFont(12, chosen);
    p.setFont(font);
    p.setPen(chosen ? QColor(240, 254, 254) : kSilver);
    // every name starts beside its badge; right-to-left names still run right to left
    p.setLayoutDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute stops Qt from mirroring AlignLeft when the layout direction is right to left,
    // as for Arabic. The width of 138 ends the text area at x 174, before the tick that starts at
    // 179.
    p.drawText(QRectF(36, 0, w - 58, h), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, name);
    if (chosen) {
        QPainterPath tick;
        tick.moveTo(w - 17, 10);
        tick.lineTo(w - 13, 14);
        tick.lineTo(w - 6, 6);
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    return canvas;
}

// `value` becomes part of the file names, so changing it renames that language's pictures; `code`
// and `name` are only drawn, and both are read as UTF-8.
struct Language {
    const char* value;
    const char* code;
    const char* name;
};

// The 26 languages in the order of the language list.
const Language kLanguages[] = {
    {"Arabic", "AR", "العربية"},       {"Brazil", "BR", "Português (Brasil)"},
    {"China", "CN", "简体中文"},       {"Czech", "CZ", "Čeština"},
    {"Holland", "NL", "Nederlands"},   {"English", "EN", "English"},
    {"Estonian", "ET", "Eesti"},       {"French", "FR", "Français"},
    {"German", "DE", "Deutsch"},       {"Greek", "EL", "Ελληνικά"},
    {"Hungary", "HU", "Magyar"},       {"Italian", "IT", "Italiano"},
    {"Japan", "JA", "日本語"},         {"Kazakh", "KK", "Қазақ тілі"},
    {"Korean", "KO", "한국어"},        {"Latvian", "LV", "Latviešu"},
    {"Lithuanian", "LT", "Lietuvių"},  {"Polish", "PL", "Polski"},
    {"Portuguese", "PT", "Português"}, {"Romanian", "RO", "Română"},
    {"Russian", "RU", "Русский"},      {"Serbian", "SR", "Српски"},
    {"Spanish", "ES", "Español"},      {"Taiwan", "TW", "繁體中文"},
    {"Turkish", "TR", "Türkçe"},       {"Ukrainian", "UK", "Українська"},
};

}  // namespace

bool WriteSkinPictures(const QString& resourceFolder) {
    const QString central = resourceFolder + QStringLiteral("/central/");
    // The table holds functions, so a picture is drawn only when its turn comes. The numbers in
    // the names follow no single scheme: 01 is the lit PillButton and the chosen language, but the
    // plain ArrowButton and the unchosen ModeStrip.
    const QList<std::pair<QString, std::function<QImage()>>> opaque = {
        {central + "800_600.png", MainWindow},
        {central + "List.png", LanguageDialog},
        {central + "load_bg.png", FileDialog},
        {central + "setting_bg.png", SettingsDialog},
        {central + "info/info_bg.png", InfoDialog},
        {central + "btn_02_17.png", [] { return PillButton(100, 20, false); }},
        {central + "info/info_01_11.png", [] { return PillButton(64, 22, true); }},
        {central + "info/info_02_11.png", [] { return PillButton(64, 22, false); }},
        {central + "info/info_01_06.png", [] { return ProgressBar(true); }},
        {central + "info/info_02_06.png", [] { return ProgressBar(false); }},
        {central + "load_01_07.png", [] { return ArrowButton(true, false); }},
        {central + "load_02_07.png", [] { return ArrowButton(true, true); }},
        {central + "load_01_10.png", [] { return ArrowButton(false, false); }},
        {central + "load_02_10.png", [] { return ArrowButton(false, true); }},
        {central + "rules_bg.png", RulesDialog},
        {central + "rules_01_03.png", [] { return PillButton(124, 22, true); }},
        {central + "rules_02_03.png", [] { return PillButton(124, 22, false); }},
        {central + "rules_01_05.png", [] { return PillButton(26, 22, true); }},
        {central + "rules_02_05.png", [] { return PillButton(26, 22, false); }},
        {central + "rules_01_06.png", [] { return PillButton(90, 22, true); }},
        {central + "rules_02_06.png", [] { return PillButton(90, 22, false); }},
        {central + "setting_01_25.png", [] { return PillButton(180, 20, true); }},
        {central + "setting_02_25.png", [] { return PillButton(180, 20, false); }},
        {central + "dpi_01_12.png", [] { return ModeStrip(false); }},
        {central + "dpi_02_12.png", [] { return ModeStrip(true); }},
    };
    bool ok = true;
    // Save stands left of && so that it runs even when `ok` is already false; the other order
    // would skip each picture after the first failure.
    for (const auto& [path, draw] : opaque) ok = Save(FinishOpaque(draw()), path) && ok;
    // These two are composed over the main window and need their alpha, so they stay out of the
    // opaque table.
    ok = Save(FinishWithAlpha(ListPanelSmall()), central + "List1.png") && ok;
    ok = Save(FinishWithAlpha(ListPanelLarge()), central + "List2.png") && ok;
    for (const Language& language : kLanguages) {
        const QString base = resourceFolder + "/Lang/" + language.value;
        const QString code = QString::fromUtf8(language.code), name = QString::fromUtf8(language.name);
        ok = Save(FinishOpaque(LanguageButton(code, name, true)), base + "_01.png") && ok;
        ok = Save(FinishOpaque(LanguageButton(code, name, false)), base + "_02.png") && ok;
    }
    return ok;
}

}  // namespace skin
