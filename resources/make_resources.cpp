// Draws the program's pictures and synthesises its two sounds into the folder
// given as the only argument. Every picture is drawn from one design in logical
// units and rendered at one, two and three times its size, so the @2x and @3x
// files are true high-resolution versions rather than scaled bitmaps.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int SampleRate = 44100;

void putLe(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM WAVE.
bool writeWav(const QString& path, const std::vector<double>& samples)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);                 // format chunk size
    putLe(out, 1, 2);                  // PCM
    putLe(out, 1, 2);                  // mono
    putLe(out, SampleRate, 4);
    putLe(out, SampleRate * 2, 4);     // bytes per second
    putLe(out, 2, 2);                  // block align
    putLe(out, 16, 2);                 // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (double s : samples) {
        const double clipped = std::clamp(s, -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
        putLe(out, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(out.flush());
}

// A short bright tick for the copy buttons: a C6 tone with its octave, a 4 ms
// attack and a fast exponential fade.
std::vector<double> bip()
{
    const int count = SampleRate * 12 / 100;
    std::vector<double> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        const double attack = std::min(1.0, t / 0.004);
        const double envelope = attack * std::exp(-t * 38.0);
        const double tone = std::sin(2 * std::numbers::pi * 1046.5 * t)
                            + 0.3 * std::sin(2 * std::numbers::pi * 2093.0 * t);
        samples[i] = 0.45 * envelope * tone;
    }
    return samples;
}

// The "stopped" sound: a falling glide from 1400 Hz to 180 Hz over half a second.
std::vector<double> zoum()
{
    const double length = 0.5;
    const int count = int(SampleRate * length);
    std::vector<double> samples(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        const double x = t / length;
        const double frequency = 180.0 + (1400.0 - 180.0) * std::pow(1.0 - x, 2.2);
        phase += 2 * std::numbers::pi * frequency / SampleRate;
        const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.06);
        samples[i] = 0.4 * envelope * (std::sin(phase) + 0.2 * std::sin(3 * phase));
    }
    return samples;
}

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// The program's icon, 128 x 128: the numbers 1 to 36 as a 6 x 6 grid of dots on
// a rounded tile, the primes lit.
void drawIcon(QPainter& p)
{
    QLinearGradient tile(0, 0, 128, 128);
    tile.setColorAt(0, QColor(0x1E, 0x5F, 0xA8));
    tile.setColorAt(1, QColor(0x12, 0x2E, 0x5E));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 26, 26);

    const double step = 17.0;
    const double origin = 64 - step * 2.5;
    for (int n = 1; n <= 36; ++n) {
        const int row = (n - 1) / 6;
        const int col = (n - 1) % 6;
        const QPointF centre(origin + col * step, origin + row * step);
        if (isPrime(n)) {
            QRadialGradient glow(centre, 7.5);
            glow.setColorAt(0, QColor(0xFF, 0xE6, 0x8A));
            glow.setColorAt(1, QColor(0xF5, 0xA6, 0x23));
            p.setBrush(glow);
            p.drawEllipse(centre, 6.5, 6.5);
        } else {
            p.setBrush(QColor(255, 255, 255, 70));
            p.drawEllipse(centre, 3.0, 3.0);
        }
    }
}

// The development tool's logo, 148 x 22: an emblem and a row of strokes in the
// ink of the appearance (dark ink on a light window, light ink on a dark one).
void drawLogo(QPainter& p, const QColor& ink)
{
    const QColor accent(0xE0, 0x6A, 0x1B);
    QPainterPath emblem;
    emblem.moveTo(11, 1);
    emblem.lineTo(21, 11);
    emblem.lineTo(11, 21);
    emblem.lineTo(1, 11);
    emblem.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPath(emblem);
    p.setBrush(ink);
    p.drawEllipse(QPointF(11, 11), 3.5, 3.5);

    const double heights[] = {16, 10, 12, 10, 14, 6, 16};
    double x = 30;
    for (double h : heights) {
        p.drawRoundedRect(QRectF(x, 19 - h, 12, h), 2.5, 2.5);
        x += 16;
    }
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(x + 2, 15, 4, 4), 1, 1);
}

bool writePicture(const QDir& folder, const QString& baseName, QSize size,
                  const std::function<void(QPainter&)>& draw)
{
    for (int scale = 1; scale <= 3; ++scale) {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            draw(painter);
        }
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        if (!image.save(folder.filePath(baseName + suffix + QStringLiteral(".png")), "PNG"))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const bool ok = writeWav(folder.filePath(QStringLiteral("Bip.wav")), bip())
                    && writeWav(folder.filePath(QStringLiteral("Zoum.wav")), zoum())
                    && writePicture(folder, QStringLiteral("IconApp_128"), QSize(128, 128), drawIcon)
                    && writePicture(folder, QStringLiteral("Brenvik_Logo_Lm"), QSize(148, 22),
                                    [](QPainter& p) { drawLogo(p, QColor(0x2B, 0x2B, 0x2B)); })
                    && writePicture(folder, QStringLiteral("Brenvik_Logo_Dm"), QSize(148, 22),
                                    [](QPainter& p) { drawLogo(p, QColor(0xEC, 0xEC, 0xEC)); });
    if (!ok) {
        std::fprintf(stderr, "cannot write the resources into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
