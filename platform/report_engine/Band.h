#pragma once
// Bands and groups of a report definition. Heights in millimetres; a band
// keeps its height unless a stretching component needs more room.
#include "platform/report_engine/Components.h"

#include <memory>
#include <vector>

namespace rpt {

class Band {
public:
    Band() = default;
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    void setHeight(double mm) { height_ = mm; }
    double height() const { return height_; }
    void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    // Adds a component; the band owns it.
    template <class T>
    T& add(const QString& name)
    {
        auto c = std::make_unique<T>(name);
        T& ref = *c;
        components_.push_back(std::move(c));
        return ref;
    }
    int componentCount() const { return int(components_.size()); }
    Component& component(int i) const { return *components_[size_t(i)]; }
    Component* findComponent(const QString& name) const;

private:
    double height_ = 0;
    bool visible_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// A group over the report's pipeline: it breaks whenever the printed value
// of its break field changes. With keep-together, a group that would be
// split across pages starts on a new page when it fits on one.
class Group {
public:
    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    void setBreakField(const QString& field, const QString& displayFormat = {})
    {
        field_ = field;
        format_ = displayFormat;
    }
    const QString& breakField() const { return field_; }
    const QString& breakFormat() const { return format_; }
    void setKeepTogether(bool k) { keepTogether_ = k; }
    bool keepTogether() const { return keepTogether_; }

    Band& header() { return header_; }
    const Band& header() const { return header_; }
    Band& footer() { return footer_; }
    const Band& footer() const { return footer_; }

private:
    QString field_;
    QString format_;
    bool keepTogether_ = false;
    Band header_;
    Band footer_;
};

} // namespace rpt
