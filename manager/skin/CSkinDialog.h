// What every skinned window does alike: a frameless face painted from one
// background picture, see-through (to the eye and to clicks) wherever the picture
// holds the colour key, dragged with the left button (child panels and composed
// popups only in debug mode), the 15-pixel skin font, F1 ignored, Escape and Enter
// doing nothing unless the dialog gives them a meaning, Tab walking the controls
// in the order they are seen. Controls are created and found by their numeric
// identifiers.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <map>

#include "PackedPicture.h"

class CButtonST;
class CTransparentListBox;
class CEditTrans;

enum class SkinKind {
    Popup,          // a window of its own, dragged by a press anywhere
    ComposedPopup,  // a window of its own whose picture is cut out of the main window's; drags in debug mode
    ChildPanel,     // a panel inside its parent window; drags in debug mode
};

class CSkinDialog : public QDialog {
    Q_OBJECT
public:
    CSkinDialog(QWidget* parent, SkinKind kind);
    ~CSkinDialog() override;

    SkinKind Kind() const { return m_kind; }

    // Loads the background from the resource folder, composed over `parentBackground`
    // at `offset` when one is given, and sizes the window to it. A missing picture
    // leaves the window without a background and returns false.
    bool LoadBackground(const QString& relativeName, const PackedPicture* parentBackground = nullptr,
                        QPoint offset = {});
    // Makes `picture` the background, sizes the window to it and shapes it.
    void SetBackground(const QImage& picture);
    const PackedPicture& Background() const { return m_hBkBitmap; }
    QSize BackgroundSize() const { return m_bmBk; }
    const QFont& SkinFontOf() const { return m_fontSkin; }

    // Controls by identifier. Adding an identifier twice replaces nothing and
    // returns the existing control when it has the same type, null otherwise.
    CButtonST* AddButton(int id, bool checkBox = false);
    CTransparentListBox* AddList(int id, const QRect& geometry);
    CEditTrans* AddEdit(int id, const QRect& geometry);
    void AddControl(int id, QWidget* control);
    QWidget* control(int id) const;
    CButtonST* button(int id) const;
    CTransparentListBox* list(int id) const;
    CEditTrans* edit(int id) const;

    // Runs `command` when the button `id` is clicked.
    void OnCommand(int id, std::function<void()> command);

    // Popup placement relative to the owner (the parent's window, else the active window).
    void PlaceCentredUpperThird();
    void PlaceAboveOwner();

    // Whether a left press starts dragging this window now.
    bool DragsOnPress() const;

protected:
    virtual void OnEscape() {}
    // Enter while no button has the focus.
    virtual void OnEnter() {}
    // The program's private message (UserMessageEvent).
    virtual void OnUserMessage(uintptr_t, intptr_t) {}

    bool event(QEvent* event) override;
    // Tab and Shift+Tab walk the window's controls in the order they are seen.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where a background loaded from the resource folder came from: the same
    // name over the same parent picture at the same place gives the same pixels.
    struct BackgroundSource {
        QString name;
        PackedPicture parentPicture;  // null for none
        QPoint offset;
        bool operator==(const BackgroundSource& other) const {
            return name == other.name && parentPicture.SharesPixelsWith(other.parentPicture) &&
                   offset == other.offset;
        }
    };

    QWidget* Owner() const;
    const CSkinDialog* SiblingLoaded(const BackgroundSource& source) const;
    // Sizes the window to its background and gives it `shape`.
    void ShapeToBackground(const QRegion& shape);

    SkinKind m_kind;
    PackedPicture m_hBkBitmap;
    BackgroundSource m_backgroundSource;
    QSize m_bmBk;
    QFont m_fontSkin;
    std::map<int, QWidget*> m_controls;
    bool m_bDragging = false;
    QPoint m_dragGrab;  // where the window was grabbed, in its own coordinates
};
