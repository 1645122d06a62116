#pragma once
// The rows of the two waterfall windows' element-switch settings groups
// ("Xelo4DisplayWaterfall" and "Xelo4DisplayBS"): row 0 the count, rows 1..12 the twelve
// rows of the window's 12 x 12 element table, one element per switch.
#include <array>
#include <utility>

#include "desktop/settings/settings_group.h"

namespace waterfallui {

template <auto& Table, int R>
int tableCell(int setup, int) {
    return Table[R][setup];
}
template <auto& Table, int R>
void setTableCell(int setup, int, int value) {
    Table[R][setup] = value;
}
template <auto& Table, int... R>
constexpr std::array<settings::Row, sizeof...(R) + 1> tableRows(std::integer_sequence<int, R...>) {
    return {settings::Row{}, settings::intCell(tableCell<Table, R>, setTableCell<Table, R>)...};
}
// The 13 rows of an element table's group.
template <auto& Table>
constexpr auto elementTableRows() {
    return tableRows<Table>(std::make_integer_sequence<int, 12>{});
}

}  // namespace waterfallui
