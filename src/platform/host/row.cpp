#include "platform/host/row.hpp"

#include <algorithm>

namespace orvex::host {

RowLayout::RowLayout(std::vector<std::string> names) : names_(std::move(names)) {
    order_.resize(names_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    // Stable, so that of two equal names the first keeps coming first.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return CaseLess{}(names_[static_cast<std::size_t>(a)], names_[static_cast<std::size_t>(b)]);
    });
}

int RowLayout::find(std::string_view name) const {
    auto it = std::lower_bound(order_.begin(), order_.end(), name, [this](int pos, std::string_view n) {
        return CaseLess{}(names_[static_cast<std::size_t>(pos)], n);
    });
    if (it == order_.end() || CaseLess{}(name, names_[static_cast<std::size_t>(*it)])) return -1;
    return *it;
}

const SqlValue* Row::find(std::string_view column) const {
    if (layout_) {
        const int i = layout_->find(column);
        if (i >= 0) return &(*values_)[static_cast<std::size_t>(i)];
    }
    for (const auto& [name, value] : added_)
        if (!CaseLess{}(name, column) && !CaseLess{}(column, name)) return &value;
    return nullptr;
}

SqlValue& Row::operator[](std::string_view column) {
    if (layout_) {
        const int i = layout_->find(column);
        if (i >= 0) {
            // Shared with another copy: this one takes its own values before changing one.
            if (values_.use_count() > 1) values_ = std::make_shared<std::vector<SqlValue>>(*values_);
            return (*values_)[static_cast<std::size_t>(i)];
        }
    }
    for (auto& [name, value] : added_)
        if (!CaseLess{}(name, column) && !CaseLess{}(column, name)) return value;
    added_.emplace_back(std::string(column), SqlValue());
    return added_.back().second;
}

const std::shared_ptr<const RowLayout>& Statement::layout() {
    std::shared_ptr<const RowLayout>& layout = cached_ ? cached_->layout : ownLayout_;
    if (!layout) layout = std::make_shared<const RowLayout>(columnNames());
    return layout;
}

Row readRow(Statement& st) {
    const auto& layout = st.layout();
    std::vector<SqlValue> values;
    const int n = static_cast<int>(layout->size());
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values.push_back(st.column(i));
    return Row(layout, std::move(values));
}

} // namespace orvex::host
