#pragma once

#include <QWidget>

#include <utility>

// Runs `fill`, which adds or removes many children of `box`, while `box` is
// hidden, then shows `box` again if it was shown. A shown box lays all its
// children out again for each child that appears (n children cost n² steps);
// a hidden one lays them out once, when it shows.
//
//   accFillHidden(m_list, [&] {
//       for (const AccJsonObject &row : rows)
//           m_column->addWidget(rowWidget(row));
//   });
template<class Fill>
void accFillHidden(QWidget *box, Fill &&fill)
{
    const bool shown = !box->isHidden();
    box->hide();
    std::forward<Fill>(fill)();
    if (shown)
        box->show();
}
