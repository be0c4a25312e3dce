#include "quantize.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kobalnch::artwork {
namespace {

struct WeightedColour {
  QRgb rgb;
  std::int64_t count;
};

int Channel(QRgb rgb, int channel) {
  switch (channel) {
    case 0:
      return qRed(rgb);
    case 1:
      return qGreen(rgb);
    default:
      return qBlue(rgb);
  }
}

// One box of the median cut: a run of colours within the sorted work list.
struct Box {
  std::size_t begin;
  std::size_t end;

  int WidestChannel(const std::vector<WeightedColour>& colours, int* spread) const {
    int best = 0;
    *spread = -1;
    for (int channel = 0; channel < 3; ++channel) {
      int low = 255, high = 0;
      for (std::size_t i = begin; i < end; ++i) {
        low = std::min(low, Channel(colours[i].rgb, channel));
        high = std::max(high, Channel(colours[i].rgb, channel));
      }
      if (high - low > *spread) {
        *spread = high - low;
        best = channel;
      }
    }
    return best;
  }
};

std::vector<WeightedColour> CountColours(const QImage& argb) {
  std::vector<QRgb> pixels;
  pixels.reserve(static_cast<std::size_t>(argb.width()) * argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) pixels.push_back(line[x] | 0xff000000u);
  }
  std::sort(pixels.begin(), pixels.end());
  std::vector<WeightedColour> colours;
  for (QRgb pixel : pixels) {
    if (!colours.empty() && colours.back().rgb == pixel) {
      ++colours.back().count;
    } else {
      colours.push_back({pixel, 1});
    }
  }
  return colours;
}

// The colour that stands for a box: its commonest colour when that fills at least half of the
// box, so that flat areas such as a black background stay exactly as drawn; otherwise the mean.
QRgb BoxColour(const std::vector<WeightedColour>& colours, const Box& box) {
  std::array<std::int64_t, 3> sum{};
  std::int64_t total = 0;
  std::size_t commonest = box.begin;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int channel = 0; channel < 3; ++channel)
      sum[channel] += Channel(colours[i].rgb, channel) * colours[i].count;
    total += colours[i].count;
    if (colours[i].count > colours[commonest].count) commonest = i;
  }
  if (2 * colours[commonest].count >= total) return colours[commonest].rgb;
  auto mean = [&](int channel) { return static_cast<int>((sum[channel] + total / 2) / total); };
  return qRgb(mean(0), mean(1), mean(2));
}

}  // namespace

QImage ToIndexed(const QImage& picture, int maxColours) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  std::vector<WeightedColour> colours = CountColours(argb);

  std::vector<Box> boxes{{0, colours.size()}};
  while (static_cast<int>(boxes.size()) < maxColours) {
    // Split the box whose colours spread widest; stop when every box holds a single colour.
    int widestSpread = 0;
    int widestChannel = 0;
    std::size_t widest = boxes.size();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      int spread = 0;
      int channel = boxes[b].WidestChannel(colours, &spread);
      if (boxes[b].end - boxes[b].begin > 1 && spread > widestSpread) {
        widestSpread = spread;
        widestChannel = channel;
        widest = b;
      }
    }
    if (widest == boxes.size()) break;

    Box box = boxes[widest];
    auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::stable_sort(first, last, [&](const WeightedColour& a, const WeightedColour& b) {
      return Channel(a.rgb, widestChannel) < Channel(b.rgb, widestChannel);
    });
    std::int64_t half = 0;
    for (auto it = first; it != last; ++it) half += it->count;
    half /= 2;
    // Both halves keep at least one colour: split stays within (begin, end).
    std::size_t split = box.begin + 1;
    for (std::int64_t seen = colours[box.begin].count; split < box.end - 1 && seen < half;
         ++split) {
      seen += colours[split].count;
    }
    boxes[widest] = {box.begin, split};
    boxes.push_back({split, box.end});
  }

  QList<QRgb> palette;
  for (const Box& box : boxes) palette.append(BoxColour(colours, box));
  return argb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

}  // namespace kobalnch::artwork
