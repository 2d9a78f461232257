/*
 * Holds a number that each setter passes through one clamping step, so changing the range or the
 * rounding also corrects the stored value.
 */
#pragma once
// A slider: its value is always clamped to its range.
#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Slider : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    [[nodiscard]] float value() const { return value_; }
    void setValue(float v) {
        // NaN fails every comparison and would slip through the clamp, so the old value stays.
        if (std::isnan(v)) return;
        // The bounds are sorted because they can be reversed for a while: loading a range of 5 to
        // 10 sets the minimum to 5 while the maximum is still 1.
        v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
        value_ = wholeNumbers_ ? std::round(v) : v;
    }
    [[nodiscard]] float minValue() const { return minValue_; }
    void setMinValue(float v) {
        minValue_ = v;
        setValue(value_);
    }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    void setMaxValue(float v) {
        maxValue_ = v;
        setValue(value_);
    }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool w) {
        wholeNumbers_ = w;
        setValue(value_);
    }

    static void reflect(TypeBuilder<Slider>& t) {
        // The range comes before the value so a scene's value is clamped to the scene's range.
        t.property("minValue", &Slider::minValue, &Slider::setMinValue);
        t.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
        // Set before the value too, so a loaded value is rounded on arrival.
        t.property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
        t.property("value", &Slider::value, &Slider::setValue);
    }

  private:
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace rodovia
