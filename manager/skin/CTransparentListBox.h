// Owner-drawn list of text rows drawn over the picture behind it: each row's text
// has a shadow offset by 2 pixels and then the text in the row colour or, for the
// selected row, the selected colour. Disabled rows are grey. Mode 1 shows the
// parent's picture behind the rows; mode 0 tiles the list's own picture.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "FocusCue.h"

class CTransparentListBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowOffset = 2;
    static constexpr int kTextIndent = 4;  // a row's text from the list's left edge

    explicit CTransparentListBox(QWidget* parent);

    void SetColor(uint32_t text, uint32_t selected, uint32_t shadow);
    void SetMode(int mode);
    void SetBkBitmap(const QImage& picture);
    void SetShadow(bool on);

    // Adds a row at the end; the first row of an empty list sets the item height
    // to its text's measured height. Returns the new row's index.
    int AddString(const QString& text);
    // Inserts before `index` (-1 or past the end appends); returns the index or -1.
    int InsertString(int index, const QString& text);
    // Removes a row; returns the number of rows left, or -1 for a bad index.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    QString GetText(int index) const;
    void SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    void EnableItem(int index, bool enabled);
    // What shows when the pointer rests on a row (its whole text where the row
    // shows it shortened); none when empty.
    void SetItemToolTip(int index, const QString& toolTip);
    QString GetItemToolTip(int index) const;

    // Selects an enabled row as a click on it would, notifying the owner.
    void SelectByUser(int index);
    // Selection: -1 for none. Setting it programmatically sends no notification.
    int GetCurSel() const;
    void SetCurSel(int index);
    int GetTopIndex() const;
    void SetTopIndex(int index);
    int GetItemHeight() const;
    void SetItemHeight(int height);
    // Height of `text` laid out in the list's font and width, tabs expanded.
    int MeasureItemHeight(const QString& text) const;
    // Index of the row at a point of the list, or -1.
    int ItemFromPoint(QPoint point) const;
    // Where row `index` is drawn, in the list's coordinates (outside it when
    // scrolled away).
    QRect ItemRect(int index) const;

    // What a screen reader says for a row: its text unless the list's owner
    // names rows more fully (a button's number before its function).
    using RowNamer = std::function<QString(int index, const QString& text)>;
    void SetRowNamer(RowNamer namer) { m_rowNamer = std::move(namer); }
    QString RowName(int index) const;
    bool IsItemEnabled(int index) const;
    bool ShowsFocusMark() const { return m_focusCue.Shows(*this); }

signals:
    // The user changed the selection (click, keys).
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Row {
        QString text;
        intptr_t data = 0;
        bool enabled = true;
        QString toolTip;
    };
    // The nearest enabled row from `index` on in `direction` (1 down, -1 up), or -1.
    int EnabledRowFrom(int index, int direction) const;
    int VisibleRows() const;
    // Tells a screen reader which row is selected now.
    void AnnounceSelection();

    std::vector<Row> m_rows;
    int m_nSelected = -1;
    int m_nTop = 0;
    int m_nItemHeight = 0;
    int m_nMode = 1;
    bool m_bShadow = true;
    uint32_t m_crText = 0xC0C0C0;
    uint32_t m_crSelected = 0xFFFFFF;
    uint32_t m_crShadow = 0x000000;
    QImage m_bkPicture;
    FocusCue m_focusCue;
    RowNamer m_rowNamer;
};
