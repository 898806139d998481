// A skinned progress bar: an empty track picture with a filled picture drawn over
// it from the left up to the position. It takes no clicks, so a press on it drags
// the dialog like a press anywhere else.
#pragma once

#include <QImage>
#include <QWidget>

class CBitmapSlider : public QWidget {
    Q_OBJECT
public:
    explicit CBitmapSlider(QWidget* parent);

    // `channel` is the empty track, `active` the filled one. With `transparent`,
    // the colour of each picture's top-left pixel is see-through in that picture,
    // so the dialog's background shows at the rounded ends. The control takes the
    // track's size.
    void SetBitmapChannel(const QImage& channel, const QImage& active, bool transparent);
    void SetRange(int min, int max);
    // The position is kept inside the range.
    void SetPos(int pos);
    int GetPos() const { return m_nPos; }
    // Positions map onto the track between the margins; the ends beyond them fill
    // only at the maximum, so a full bar shows its filled picture whole.
    void SetMargin(int left, int right);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How many pixels from the left the filled picture shows.
    int FilledWidth() const;

    QImage m_channel;
    QImage m_active;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
};
