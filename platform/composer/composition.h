#pragma once
// Compositions: scenes that draw themselves from named inputs, as a composition view shows
// them. Seven are built in ("Graph1" .. "Graph6" and "chakra"); a composition file is a small text file of
// ours that names one of them. Inputs the scene does not know are kept and ignored.
// Main thread only.
//
// The inputs the graph window sets: "Data" (rows, each a label and three values L, R, C),
// "Scale" (the factor that brings the largest L or R value to 1), "FontMode", "ColorCircle",
// "ColorImage" (small integer choices) and "PeakLV", "PeakRV", "PeakLF", "PeakRF" (the peaks
// of the left and right channels: value and frequency in Hz).
//
// The phone server's composition "LatheCrop3Server" takes "BS1" .. "BS8" (band values 0..1),
// "RotationX", "RotationY", "RotationZ" (0..255) and the text "iPhoneConnection".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/quartz/canvas2d.h"

namespace platform::composer {

struct DataRow {
    std::string label;
    double valueL = 0, valueR = 0, valueC = 0;
    friend bool operator==(const DataRow&, const DataRow&) = default;
};
using InputValue = std::variant<std::monostate, double, long long, std::vector<DataRow>, std::string>;

class Composition {
  public:
    virtual ~Composition() = default;
    const std::string& name() const { return name_; }

    // The inputs, as last set.
    void setValue(std::string_view key, InputValue value);
    const InputValue& value(std::string_view key) const;
    double number(std::string_view key, double fallback = 0) const;
    const std::vector<DataRow>& rows() const;
    // A text input; empty when the key holds no text.
    const std::string& text(std::string_view key) const;

    // Draws the scene over the whole canvas (origin bottom left).
    virtual void render(Canvas2D& canvas) const = 0;

  protected:
    explicit Composition(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
    std::map<std::string, InputValue, std::less<>> inputs_;
};

// "Graph1" .. "Graph6", "chakra" and "LatheCrop3Server"; null for any other name.
std::unique_ptr<Composition> builtInComposition(std::string_view name);
// The names of the built-in compositions in their table, in order (the phone server's is apart).
std::vector<std::string> builtInCompositionNames();
// The phone server's composition: a turned vessel whose eight rings follow the band values,
// turned by the three rotations, with the link's status below it.
std::unique_ptr<Composition> makeLatheCrop3Server();
// A composition file: a text file whose first line is "xelo composition" and whose second
// names a built-in composition. Null when the file cannot be read or names none.
std::unique_ptr<Composition> loadCompositionFile(const std::string& path);
// Writes such a file; false when it cannot.
bool writeCompositionFile(const std::string& path, std::string_view builtInName);

// The composition view: shows the loaded composition (nothing while none is loaded) and
// hands it the inputs set by key; inputs set before a composition is loaded reach it when
// it loads.
class CompositionView : public QuartzView {
  public:
    explicit CompositionView(Rect frame = {}) : QuartzView(frame) {}
    // A composition file; false (and no composition) when it does not load.
    bool loadCompositionFromFile(const std::string& path);
    void unloadComposition() { composition_.reset(); }
    Composition* composition() const { return composition_.get(); }
    void setValue(std::string_view key, InputValue value);
    const InputValue& value(std::string_view key) const;
    void drawRect(Canvas2D& canvas, Rect dirty) override;
    // Told every input as it is set, before the composition takes it (tests record the
    // inputs a window publishes).
    std::function<void(std::string_view key, const InputValue& value)> didSetValue;

  private:
    std::unique_ptr<Composition> composition_;
    std::map<std::string, InputValue, std::less<>> inputs_;
};

}  // namespace platform::composer
