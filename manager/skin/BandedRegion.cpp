/*
 * Gathers one row's runs at a time and compares the finished row with the band above. A row can be
 * judged only when complete, so StartRow, RepeatRow and Finish each close the open one first.
 */
#include "BandedRegion.h"

#include <algorithm>

void BandedRegion::StartRow(int y) {
    EndRow();
    m_row.clear();
    m_y = y;
    m_rowOpen = true;
}

void BandedRegion::AddRun(int x, int width) {
    if (width > 0) m_row.append(QRect(x, m_y, width, 1));
}

void BandedRegion::RepeatRow(int y) {
    EndRow();
    ExtendBand(y);
}

void BandedRegion::ExtendBand(int y) {
    for (qsizetype i = m_band; i < m_rects.size(); ++i) m_rects[i].setBottom(y);
}

void BandedRegion::EndRow() {
    if (!m_rowOpen) return;
    m_rowOpen = false;
    // Only left edge and width count, since y differs: two equal rows of two runs give two
    // rectangles, each two high.
    const bool repeats = m_rects.size() - m_band == m_row.size() &&
                         std::equal(m_row.begin(), m_row.end(), m_rects.begin() + m_band,
                                    [](const QRect& a, const QRect& b) {
                                        return a.left() == b.left() && a.width() == b.width();
                                    });
    if (repeats) {
        ExtendBand(m_y);
    } else {
        // A row without runs starts an empty band, so equal rows on either side of a gap are not
        // joined.
        m_band = m_rects.size();
        m_rects += m_row;
    }
}

QRegion BandedRegion::Finish() {
    EndRow();
    QRegion region;
    region.setRects(m_rects.constData(), int(m_rects.size()));
    return region;
}
