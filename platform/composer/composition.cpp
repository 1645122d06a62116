// Compositions: [inputs] [drawing helpers] [the six scenes] [chakra] [files] [view]
#include "platform/composer/composition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>

namespace platform::composer {

// [inputs] ----------------------------------------------------------------------------------

namespace {
const InputValue kNone{};
const std::vector<DataRow> kNoRows{};

double asNumber(const InputValue& v, double fallback) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    return fallback;
}
}  // namespace

void Composition::setValue(std::string_view key, InputValue value) {
    inputs_.insert_or_assign(std::string(key), std::move(value));
}

const InputValue& Composition::value(std::string_view key) const {
    auto it = inputs_.find(key);
    return it == inputs_.end() ? kNone : it->second;
}

double Composition::number(std::string_view key, double fallback) const {
    return asNumber(value(key), fallback);
}

const std::string& Composition::text(std::string_view key) const {
    static const std::string kEmpty;
    if (auto* t = std::get_if<std::string>(&value(key))) return *t;
    return kEmpty;
}

const std::vector<DataRow>& Composition::rows() const {
    if (auto* rows = std::get_if<std::vector<DataRow>>(&value("Data"))) return *rows;
    return kNoRows;
}

// [drawing helpers] ----------------------------------------------------------------------------

namespace {

// Background colours by "ColorImage", series colours (left, right, pair) by "ColorCircle".
constexpr Color kBackgrounds[] = {
    {0.05, 0.07, 0.18, 1}, {0.02, 0.02, 0.02, 1}, {0.03, 0.14, 0.08, 1}, {0.93, 0.93, 0.90, 1}};
struct Series {
    Color left, right, pair, text;
};
constexpr Series kSeries[] = {
    {{0.20, 0.60, 1.00, 1}, {1.00, 0.45, 0.20, 1}, {0.95, 0.90, 0.30, 1}, {0.92, 0.92, 0.92, 1}},
    {{0.30, 0.90, 0.40, 1}, {0.90, 0.30, 0.80, 1}, {0.40, 0.90, 0.95, 1}, {0.92, 0.92, 0.92, 1}},
    {{1.00, 0.30, 0.30, 1}, {0.30, 0.50, 1.00, 1}, {1.00, 1.00, 1.00, 1}, {0.92, 0.92, 0.92, 1}},
    {{0.10, 0.30, 0.70, 1}, {0.75, 0.20, 0.10, 1}, {0.20, 0.55, 0.20, 1}, {0.10, 0.10, 0.10, 1}},
};
constexpr double kFontSizes[] = {14, 12, 9, 7};

template <class T, size_t N>
const T& pick(const T (&table)[N], double choice) {
    const long long i = static_cast<long long>(choice);
    return table[static_cast<size_t>(std::clamp<long long>(i, 0, static_cast<long long>(N) - 1))];
}

Color withAlpha(Color c, double a) {
    c.alpha = a;
    return c;
}

// What every scene starts from: the inputs read once, the background, the peak line.
struct Scene {
    const Composition& c;
    Canvas2D& canvas;
    double w, h;
    const std::vector<DataRow>& rows;
    double scale;
    Series series;
    double font;

    Scene(const Composition& comp, Canvas2D& cv)
        : c(comp),
          canvas(cv),
          w(cv.width()),
          h(cv.height()),
          rows(comp.rows()),
          scale(comp.number("Scale", 1)),
          series(pick(kSeries, comp.number("ColorCircle"))),
          font(pick(kFontSizes, comp.number("FontMode"))) {
        canvas.setFillColor(pick(kBackgrounds, comp.number("ColorImage")));
        canvas.fillRect({{0, 0}, {w, h}});
    }
    // A value brought to 0..1 (values above the largest, like "valueC", may pass 1).
    double unit(double v) const { return std::max(0.0, v * scale); }
    // The peaks of both channels along the top edge.
    void peaks() const {
        char left[96], right[96];
        std::snprintf(left, sizeof left, "L %.1f @ %.2f Hz", c.number("PeakLV"), c.number("PeakLF"));
        std::snprintf(right, sizeof right, "R %.1f @ %.2f Hz", c.number("PeakRV"), c.number("PeakRF"));
        // Each text in its half: a narrow view takes a smaller size rather than draw the left
        // text into the right one.
        double size = 12;
        canvas.selectFont("Sans", size);
        while (size > 7 && std::max(canvas.textSize(left).width, canvas.textSize(right).width) > w / 2 - 12) {
            size -= 1;
            canvas.selectFont("Sans", size);
        }
        canvas.setFillColor(series.left);
        canvas.showTextAtPoint(8, h - 16, left);
        canvas.setFillColor(series.right);
        canvas.showTextAtPoint(w / 2 + 8, h - 16, right);
    }
    void label(double x, double y, const std::string& text) const {
        canvas.setFillColor(series.text);
        canvas.selectFont("Sans", font);
        canvas.showTextAtPoint(x, y, text);
    }
    // The drawing area below the peak line.
    double top() const { return h - 26; }
};

// [the six scenes] ---------------------------------------------------------------------------

// Graph1: butterfly bars, the left value to the left of the middle, the right one to the right,
// the pair value as a dot on the middle line.
class Butterfly : public Composition {
  public:
    Butterfly() : Composition("Graph1") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        if (n == 0) return;
        const double band = (s.top() - 8) / static_cast<double>(n), mid = s.w / 2, half = s.w / 2 - 90;
        for (size_t i = 0; i < n; ++i) {
            const DataRow& r = s.rows[i];
            const double y = s.top() - (static_cast<double>(i) + 1) * band;
            const double hgt = std::max(1.0, band * 0.7);
            cv.setFillColor(s.series.left);
            cv.fillRect({{mid - half * std::min(s.unit(r.valueL), 1.2), y},
                         {half * std::min(s.unit(r.valueL), 1.2), hgt}});
            cv.setFillColor(s.series.right);
            cv.fillRect({{mid, y}, {half * std::min(s.unit(r.valueR), 1.2), hgt}});
            const double d = std::clamp(hgt * (0.3 + std::min(r.valueC * s.scale, 2.0) * 0.35), 2.0, hgt);
            cv.setFillColor(s.series.pair);
            cv.fillEllipseInRect({{mid - d / 2, y + (hgt - d) / 2}, {d, d}});
            if (band >= 7) s.label(4, y + 1, r.label);
        }
    }
};

// Graph2: rings, one per row from the centre out; the left value lights the left half of
// its ring, the right value the right half, the pair value its thickness.
class Rings : public Composition {
  public:
    Rings() : Composition("Graph2") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        if (n == 0) return;
        const double cx = s.w / 2, cy = s.top() / 2, reach = std::min(s.w / 2, s.top() / 2) - 6;
        const double step = reach / static_cast<double>(n);
        for (size_t i = 0; i < n; ++i) {
            const DataRow& r = s.rows[i];
            const double radius = step * (static_cast<double>(i) + 0.5);
            cv.setLineWidth(std::max(1.0, step * (0.35 + 0.4 * std::min(r.valueC * s.scale, 1.5))));
            for (int side = 0; side < 2; ++side) {
                const double v = std::min(s.unit(side == 0 ? r.valueL : r.valueR), 1.0);
                cv.setStrokeColor(withAlpha(side == 0 ? s.series.left : s.series.right, 0.15 + 0.85 * v));
                cv.beginPath();
                const double a0 = side == 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
                cv.addArc(cx, cy, radius, a0, a0 + std::numbers::pi, false);
                cv.strokePath();
            }
        }
        s.label(4, 4, s.rows.front().label + " .. " + s.rows.back().label);
    }
};

// Graph3: lines, the left and right values as two lines across the rows over columns of the
// pair value.
class Lines : public Composition {
  public:
    Lines() : Composition("Graph3") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        if (n == 0) return;
        const double left = 10, width = s.w - 20, bottom = 20, height = s.top() - 30;
        auto x = [&](size_t i) {
            return left + width * (n == 1 ? 0.5 : static_cast<double>(i) / static_cast<double>(n - 1));
        };
        const double col = std::max(1.0, width / static_cast<double>(n) * 0.6);
        cv.setFillColor(withAlpha(s.series.pair, 0.35));
        for (size_t i = 0; i < n; ++i) {
            const double v = std::min(s.rows[i].valueC * s.scale, 1.2);
            cv.fillRect({{x(i) - col / 2, bottom}, {col, height * std::max(v, 0.0)}});
        }
        cv.setLineWidth(2);
        for (int side = 0; side < 2; ++side) {
            cv.setStrokeColor(side == 0 ? s.series.left : s.series.right);
            cv.beginPath();
            for (size_t i = 0; i < n; ++i) {
                const double v = std::min(s.unit(side == 0 ? s.rows[i].valueL : s.rows[i].valueR), 1.2);
                (i == 0 ? cv.moveTo(x(i), bottom + height * v) : cv.lineTo(x(i), bottom + height * v));
            }
            cv.strokePath();
        }
        cv.setStrokeColor(withAlpha(s.series.text, 0.5));
        cv.setLineWidth(1);
        cv.strokeLine(left, bottom, left + width, bottom);
        s.label(left, 4, s.rows.front().label);
    }
};

// Graph4: a radar, one spoke per row; the left values as one polygon, the right as another.
class Radar : public Composition {
  public:
    Radar() : Composition("Graph4") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        if (n == 0) return;
        const double cx = s.w / 2, cy = s.top() / 2, reach = std::min(s.w / 2, s.top() / 2) - 10;
        auto at = [&](size_t i, double v) {
            const double a =
                std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
            return Point{cx + reach * v * std::cos(a), cy + reach * v * std::sin(a)};
        };
        cv.setStrokeColor(withAlpha(s.series.text, 0.35));
        cv.setLineWidth(1);
        for (size_t i = 0; i < n; ++i) {
            const Point p = at(i, 1);
            cv.strokeLine(cx, cy, p.x, p.y);
        }
        for (int side = 0; side < 2; ++side) {
            std::vector<Point> points;
            for (size_t i = 0; i < n; ++i)
                points.push_back(
                    at(i, std::min(s.unit(side == 0 ? s.rows[i].valueL : s.rows[i].valueR), 1.1)));
            cv.setFillColor(withAlpha(side == 0 ? s.series.left : s.series.right, 0.45));
            cv.beginPath();
            cv.addLines(points);
            cv.closePath();
            cv.fillPath();
        }
        cv.setFillColor(s.series.pair);
        for (size_t i = 0; i < n; ++i) {
            const Point p = at(i, std::min(s.rows[i].valueC * s.scale, 1.1));
            cv.fillEllipseInRect({{p.x - 2.5, p.y - 2.5}, {5, 5}});
        }
    }
};

// Graph5: a heat map, a row of three cells (left, right, pair) per data row, brighter for
// larger values.
class HeatMap : public Composition {
  public:
    HeatMap() : Composition("Graph5") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        if (n == 0) return;
        const double labelWidth = s.font * 7, cellW = (s.w - labelWidth - 12) / 3;
        const double cellH = (s.top() - 8) / static_cast<double>(n);
        for (size_t i = 0; i < n; ++i) {
            const DataRow& r = s.rows[i];
            const double y = s.top() - (static_cast<double>(i) + 1) * cellH;
            const double values[] = {s.unit(r.valueL), s.unit(r.valueR), r.valueC * s.scale};
            const Color colours[] = {s.series.left, s.series.right, s.series.pair};
            for (int k = 0; k < 3; ++k) {
                cv.setFillColor(withAlpha(colours[k], 0.1 + 0.9 * std::clamp(values[k], 0.0, 1.0)));
                cv.fillRect({{labelWidth + 6 + k * cellW, y + 0.5}, {cellW - 1, std::max(cellH - 1, 0.5)}});
            }
            if (cellH >= 7) s.label(4, y + 1, r.label);
        }
    }
};

// Graph6: mirrored columns, the left values up from the middle line, the right ones down,
// the pair values as marks on both; the peaks as lines across.
class Mirror : public Composition {
  public:
    Mirror() : Composition("Graph6") {}
    void render(Canvas2D& cv) const override {
        Scene s(*this, cv);
        s.peaks();
        const size_t n = s.rows.size();
        const double mid = s.top() / 2, half = s.top() / 2 - 8;
        cv.setStrokeColor(withAlpha(s.series.text, 0.6));
        cv.setLineWidth(1);
        cv.strokeLine(0, mid, s.w, mid);
        if (n == 0) return;
        const double slot = (s.w - 20) / static_cast<double>(n), col = std::max(1.0, slot * 0.8);
        for (size_t i = 0; i < n; ++i) {
            const DataRow& r = s.rows[i];
            const double x = 10 + slot * static_cast<double>(i);
            cv.setFillColor(s.series.left);
            cv.fillRect({{x, mid}, {col, half * std::min(s.unit(r.valueL), 1.0)}});
            cv.setFillColor(s.series.right);
            const double down = half * std::min(s.unit(r.valueR), 1.0);
            cv.fillRect({{x, mid - down}, {col, down}});
            const double c = half * std::min(r.valueC * s.scale, 1.0);
            cv.setFillColor(s.series.pair);
            cv.fillRect({{x, mid + c - 1}, {col, 2}});
            cv.fillRect({{x, mid - c - 1}, {col, 2}});
        }
        const double peakL = std::min(c().number("PeakLV") * s.scale, 1.0);
        const double peakR = std::min(c().number("PeakRV") * s.scale, 1.0);
        cv.setLineWidth(1);
        cv.setStrokeColor(withAlpha(s.series.left, 0.8));
        cv.strokeLine(0, mid + half * std::max(peakL, 0.0), s.w, mid + half * std::max(peakL, 0.0));
        cv.setStrokeColor(withAlpha(s.series.right, 0.8));
        cv.strokeLine(0, mid - half * std::max(peakR, 0.0), s.w, mid - half * std::max(peakR, 0.0));
    }

  private:
    const Composition& c() const { return *this; }
};

// [chakra] -------------------------------------------------------------------------------------

// chakra: seven centres stacked along a spine, lit from the lowest up as "Scale" climbs from
// -0.6 (the lowest alone) to 1.0 (all seven), with a halo that grows with it; "Data" values,
// when given, as short rays beside the centres.
class Chakra : public Composition {
  public:
    Chakra() : Composition("chakra") {}
    void render(Canvas2D& cv) const override {
        static constexpr Color kCentres[7] = {
            {0.90, 0.10, 0.10, 1}, {1.00, 0.50, 0.00, 1}, {1.00, 0.85, 0.10, 1}, {0.15, 0.75, 0.25, 1},
            {0.15, 0.45, 0.95, 1}, {0.30, 0.20, 0.70, 1}, {0.65, 0.25, 0.85, 1}};
        const double w = cv.width(), h = cv.height();
        cv.setFillColor({0.03, 0.03, 0.08, 1});
        cv.fillRect({{0, 0}, {w, h}});
        const double scale = std::clamp(number("Scale", -0.6), -0.6, 1.0);
        const int lit =
            std::clamp(static_cast<int>(std::lround((scale + 0.6) / 0.266666666666667)) + 1, 1, 7);
        const double cx = w / 2, bottom = h * 0.1, gap = h * 0.8 / 6,
                     radius = std::max(4.0, std::min(w, h) / 18);
        const double top = bottom + gap * (lit - 1);
        // Halo about the highest lit centre.
        for (int ring = 6; ring >= 1; --ring) {
            Color c = kCentres[lit - 1];
            c.alpha = 0.05 * (7 - ring) * (0.4 + 0.6 * (scale + 0.6) / 1.6);
            cv.setFillColor(c);
            const double r = radius * (1 + ring * (0.6 + (scale + 0.6)));
            cv.fillEllipseInRect({{cx - r, top - r}, {2 * r, 2 * r}});
        }
        cv.setStrokeColor({0.7, 0.7, 0.75, 0.6});
        cv.setLineWidth(2);
        cv.strokeLine(cx, bottom, cx, bottom + gap * 6);
        const auto& data = rows();
        for (int i = 0; i < 7; ++i) {
            const double y = bottom + gap * i;
            Color c = kCentres[i];
            if (i >= lit) c = {c.red * 0.25, c.green * 0.25, c.blue * 0.25, 1};
            cv.setFillColor(c);
            cv.fillEllipseInRect({{cx - radius, y - radius}, {2 * radius, 2 * radius}});
            if (static_cast<size_t>(i) < data.size()) {
                const double ray = std::clamp(data[static_cast<size_t>(i)].valueL, 0.0, 1.0) * w * 0.3;
                cv.setStrokeColor(c);
                cv.strokeLine(cx + radius * 1.4, y, cx + radius * 1.4 + ray, y);
                cv.strokeLine(cx - radius * 1.4, y, cx - radius * 1.4 - ray, y);
            }
        }
    }
};

using Maker = std::unique_ptr<Composition> (*)();
template <class T>
std::unique_ptr<Composition> make() {
    return std::make_unique<T>();
}
struct BuiltIn {
    const char* name;
    Maker make;
};
constexpr BuiltIn kBuiltIns[] = {
    {"Graph1", make<Butterfly>}, {"Graph2", make<Rings>},  {"Graph3", make<Lines>},  {"Graph4", make<Radar>},
    {"Graph5", make<HeatMap>},   {"Graph6", make<Mirror>}, {"chakra", make<Chakra>},
};
static_assert(std::size(kBuiltIns) == 7);

constexpr std::string_view kFileHeader = "xelo composition";

}  // namespace

std::unique_ptr<Composition> builtInComposition(std::string_view name) {
    for (const BuiltIn& b : kBuiltIns)
        if (name == b.name) return b.make();
    if (name == "LatheCrop3Server") return makeLatheCrop3Server();
    return nullptr;
}

std::vector<std::string> builtInCompositionNames() {
    std::vector<std::string> out;
    for (const BuiltIn& b : kBuiltIns) out.emplace_back(b.name);
    return out;
}

// [files] ------------------------------------------------------------------------------------

std::unique_ptr<Composition> loadCompositionFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    std::string header, name;
    // Two short lines: anything longer is no composition file of ours.
    if (!std::getline(in, header) || header.size() > 64 || !std::getline(in, name) || name.size() > 64)
        return nullptr;
    auto trim = [](std::string& t) {
        while (!t.empty() && (t.back() == '\r' || t.back() == ' ' || t.back() == '\t')) t.pop_back();
    };
    trim(header);
    trim(name);
    if (header != kFileHeader) return nullptr;
    return builtInComposition(name);
}

bool writeCompositionFile(const std::string& path, std::string_view builtInName) {
    if (!builtInComposition(builtInName)) return false;
    std::ofstream out(path);
    out << kFileHeader << "\n" << builtInName << "\n";
    return static_cast<bool>(out);
}

// [view] -------------------------------------------------------------------------------------

bool CompositionView::loadCompositionFromFile(const std::string& path) {
    auto loaded = loadCompositionFile(path);
    if (!loaded) return false;
    composition_ = std::move(loaded);
    for (const auto& [key, value] : inputs_) composition_->setValue(key, value);
    setNeedsDisplay();
    return true;
}

void CompositionView::setValue(std::string_view key, InputValue value) {
    if (didSetValue) didSetValue(key, value);
    if (composition_) composition_->setValue(key, value);
    inputs_.insert_or_assign(std::string(key), std::move(value));
    setNeedsDisplay();
}

const InputValue& CompositionView::value(std::string_view key) const {
    auto it = inputs_.find(key);
    return it == inputs_.end() ? kNone : it->second;
}

void CompositionView::drawRect(Canvas2D& canvas, Rect) {
    if (composition_) {
        composition_->render(canvas);
        return;
    }
    canvas.setFillColor({0, 0, 0, 1});
    canvas.fillRect(bounds());
}

}  // namespace platform::composer
