#include "CSkinDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CTransparentListBox.h"
#include "PngImage.h"
#include "PopupPlacement.h"
#include "SkinAccessibility.h"
#include "SkinColours.h"
#include "SkinContext.h"
#include "SkinText.h"
#include "UserMessageEvent.h"
#include "VisualFocusOrder.h"

namespace {
constexpr QRgb kNoPictureFace = qRgb(0x12, 0x14, 0x18);
}

CSkinDialog::CSkinDialog(QWidget* parent, SkinKind kind) : QDialog(parent), m_kind(kind) {
    if (kind == SkinKind::ChildPanel) {
        setWindowFlags(Qt::Widget);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        // on Wayland the mask only shapes where the window takes clicks; the holes
        // are seen through when they are transparent pixels, never painted
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            setAttribute(Qt::WA_TranslucentBackground);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallSkinAccessibility();
    m_fontSkin = SkinFont(kSkinFontHeight);
    setFont(m_fontSkin);
}

CSkinDialog::~CSkinDialog() = default;

bool CSkinDialog::LoadBackground(const QString& relativeName, const PackedPicture* parentBackground,
                                 QPoint offset) {
    BackgroundSource source{relativeName, parentBackground != nullptr ? *parentBackground : PackedPicture(),
                            offset};
    if (const CSkinDialog* sibling = SiblingLoaded(source)) {
        m_hBkBitmap = sibling->m_hBkBitmap;
        ShapeToBackground(sibling->mask());
    } else {
        PngImage png;
        SetBackground(parentBackground != nullptr
                          ? png.LoadSkin(*parentBackground, offset.x(), offset.y(), relativeName)
                          : png.LoadSkin(nullptr, 0, 0, relativeName));
    }
    m_backgroundSource = m_hBkBitmap.isNull() ? BackgroundSource{} : std::move(source);
    return !m_hBkBitmap.isNull();
}

// Child panels stacked at one place over one parent picture show the same
// pixels: the first of them decodes the picture, the others share its copy
// and its mask.
const CSkinDialog* CSkinDialog::SiblingLoaded(const BackgroundSource& source) const {
    if (m_kind != SkinKind::ChildPanel || parentWidget() == nullptr) return nullptr;
    for (QObject* child : parentWidget()->children()) {
        const auto* sibling = qobject_cast<const CSkinDialog*>(child);
        if (sibling != nullptr && sibling != this && !sibling->m_hBkBitmap.isNull() &&
            sibling->m_backgroundSource == source)
            return sibling;
    }
    return nullptr;
}

void CSkinDialog::SetBackground(const QImage& picture) {
    m_backgroundSource = {};
    m_hBkBitmap = PackedPicture(picture);
    ShapeToBackground(OpaqueRegion(m_hBkBitmap));
}

void CSkinDialog::ShapeToBackground(const QRegion& shape) {
    m_bmBk = m_hBkBitmap.size();
    if (m_hBkBitmap.isNull()) {
        clearMask();
    } else {
        // a window of its own tells the desktop its size is fixed: tiling window
        // managers (sway, i3) then float it whole instead of squeezing it into a tile
        if (m_kind == SkinKind::ChildPanel)
            resize(m_bmBk);
        else
            setFixedSize(m_bmBk);
        setMask(shape);
    }
    update();
}

CButtonST* CSkinDialog::AddButton(int id, bool checkBox) {
    if (auto it = m_controls.find(id); it != m_controls.end()) return qobject_cast<CButtonST*>(it->second);
    auto* button = new CButtonST(this, checkBox);
    m_controls[id] = button;
    return button;
}

CTransparentListBox* CSkinDialog::AddList(int id, const QRect& geometry) {
    if (auto it = m_controls.find(id); it != m_controls.end())
        return qobject_cast<CTransparentListBox*>(it->second);
    auto* listBox = new CTransparentListBox(this);
    listBox->setGeometry(geometry);
    m_controls[id] = listBox;
    return listBox;
}

CEditTrans* CSkinDialog::AddEdit(int id, const QRect& geometry) {
    if (auto it = m_controls.find(id); it != m_controls.end()) return qobject_cast<CEditTrans*>(it->second);
    auto* field = new CEditTrans(this);
    field->setGeometry(geometry);
    m_controls[id] = field;
    return field;
}

void CSkinDialog::AddControl(int id, QWidget* control) {
    if (m_controls.count(id) == 0) m_controls[id] = control;
}

QWidget* CSkinDialog::control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CButtonST* CSkinDialog::button(int id) const { return qobject_cast<CButtonST*>(control(id)); }

CTransparentListBox* CSkinDialog::list(int id) const {
    return qobject_cast<CTransparentListBox*>(control(id));
}

CEditTrans* CSkinDialog::edit(int id) const { return qobject_cast<CEditTrans*>(control(id)); }

void CSkinDialog::OnCommand(int id, std::function<void()> command) {
    if (auto* clickable = qobject_cast<QAbstractButton*>(control(id))) {
        clickable->setFocusPolicy(Qt::TabFocus);
        connect(clickable, &QAbstractButton::clicked, this, [command = std::move(command)] { command(); });
    }
}

QWidget* CSkinDialog::Owner() const {
    if (parentWidget() != nullptr) return parentWidget()->window();
    QWidget* active = QApplication::activeWindow();
    return active != this ? active : nullptr;
}

void CSkinDialog::PlaceCentredUpperThird() {
    if (QWidget* owner = Owner()) move(CentredUpperThird(owner->frameGeometry(), size()));
}

void CSkinDialog::PlaceAboveOwner() {
    if (QWidget* owner = Owner()) move(AboveParent(owner->frameGeometry(), size()));
}

bool CSkinDialog::DragsOnPress() const {
    return m_kind == SkinKind::Popup || SkinContext::Current().debugMode;
}

bool CSkinDialog::event(QEvent* event) {
    if (event->type() == UserMessageEvent::kType) {
        const auto* message = static_cast<UserMessageEvent*>(event);
        OnUserMessage(message->WParam(), message->LParam());
        return true;
    }
    // F1 and "what's this" requests are answered as handled and do nothing
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) return true;
    return QDialog::event(event);
}

bool CSkinDialog::focusNextPrevChild(bool next) {
    // a panel's controls take their turn in the window's order
    if (!isWindow()) return QDialog::focusNextPrevChild(next);
    QWidget* target = NextTabStop(*this, focusWidget(), next);
    if (target == nullptr) return false;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CSkinDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_hBkBitmap.isNull()) {
        painter.fillRect(rect(), kNoPictureFace);
        return;
    }
    // The shaped window and its child panels leave a clip of many rectangles,
    // through which Qt draws a picture span by span on helper threads. Drawn one
    // rectangle of the clip at a time, each draw is a plain copy of rows. A see-
    // through window (Wayland) is given the whole window to paint: the holes stay
    // unpainted.
    const QRegion region =
        testAttribute(Qt::WA_TranslucentBackground) ? event->region().intersected(mask()) : event->region();
    for (const QRect& part : region) {
        painter.setClipRect(part);
        m_hBkBitmap.Draw(painter, part);
    }
}

void CSkinDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            OnEscape();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
                focused && focused->isVisible())
                focused->click();
            else
                OnEnter();
            return;
        case Qt::Key_F1:
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void CSkinDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !DragsOnPress()) return QDialog::mousePressEvent(event);
    // a window of its own asks the window manager to move it; a child panel, or a
    // window where the window manager cannot, follows the pointer itself
    if (isWindow() && windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    m_bDragging = true;
    m_dragGrab = event->position().toPoint();
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging) return QDialog::mouseMoveEvent(event);
    const QPoint global = event->globalPosition().toPoint();
    const QPoint pointer = isWindow() ? global : parentWidget()->mapFromGlobal(global);
    move(pointer - m_dragGrab);
}

void CSkinDialog::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}
