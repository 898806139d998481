// Builds a window shape row by row, top-down. Each row's runs, given left to
// right, become rectangles in the banded order a region expects; a row whose
// runs repeat the row above's extends that band, so a plain picture gives one
// rectangle and painting through the mask keeps to the fast rectangular clip.
#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

class BandedRegion {
public:
    // Starts row y, below the rows before; its runs follow, left to right.
    void StartRow(int y);
    void AddRun(int x, int width);
    // Row y, below the rows before, has the very runs of the row above.
    void RepeatRow(int y);
    QRegion Finish();

private:
    void EndRow();
    void ExtendBand(int y);

    QList<QRect> m_rects;
    QList<QRect> m_row;
    qsizetype m_band = 0;  // first rectangle of the band the row above belongs to
    int m_y = 0;
    bool m_rowOpen = false;
};
