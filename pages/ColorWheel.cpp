#include "pages/ColorWheel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr double kHueStep = 1.0 / 72;       // 5 degrees a key press
constexpr double kSaturationStep = 0.1;

// What a screen reader says of the wheel: a dial whose value is the colour picked.
class ColorWheelAccessible : public QAccessibleWidget
{
public:
    explicit ColorWheelAccessible(ColorWheel *wheel) : QAccessibleWidget(wheel, QAccessible::Dial) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        const QColor colour = static_cast<ColorWheel *>(widget())->markedColor();
        return colour.isValid() ? QStringLiteral("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue())
                                : QString();
    }
};

QAccessibleInterface *wheelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ColorWheel") && object && object->isWidgetType())
        return new ColorWheelAccessible(static_cast<ColorWheel *>(object));
    return nullptr;
}

// Hue by angle, saturation by distance from the centre, full value; the
// pixels outside the circle stay transparent.
QImage drawWheel()
{
    const int size = ColorWheel::kSize;
    const double centre = ColorWheel::kRadius;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - centre;
            const double dy = centre - y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance > centre)
                continue;
            double hue = std::atan2(dy, dx) / (2 * M_PI);
            if (hue < 0)
                hue += 1;
            image.setPixelColor(x, y, QColor::fromHsvF(qMin(hue, 1.0), qMin(distance / centre, 1.0), 1.0));
        }
    }
    return image;
}

} // namespace

ColorWheel::ColorWheel(QWidget *parent) : QWidget(parent), m_image(drawWheel())
{
    setObjectName(QStringLiteral("ColorWheel"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    static const bool described = [] {
        QAccessible::installFactory(wheelAccessible);
        return true;
    }();
    Q_UNUSED(described)
}

QColor ColorWheel::markedColor() const
{
    return m_hasMarker && m_image.valid(m_marker) ? m_image.pixelColor(m_marker) : QColor();
}

void ColorWheel::setColor(const QColor &colour)
{
    m_hasMarker = colour.isValid();
    if (m_hasMarker) {
        // As drawWheel lays the colours out: hue by angle, saturation by distance.
        const QColor hsv = colour.toHsv();
        const double hue = qMax(0.0, hsv.hsvHueF()); // -1 for greys, which sit at the centre
        const double distance = hsv.hsvSaturationF() * (kRadius - 1);
        m_marker = QPoint(qRound(kRadius + distance * std::cos(hue * 2 * M_PI)),
                          qRound(kRadius - distance * std::sin(hue * 2 * M_PI)));
    } else {
        m_marker = QPoint();
    }
    update();
}

void ColorWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        // The keyboard is on the wheel: a white ring round its edge.
        painter.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        painter.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    }
    if (!m_hasMarker)
        return;
    // A dark ring inside a light one reads on every colour of the wheel.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QPointF(m_marker), 6, 6);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    painter.drawEllipse(QPointF(m_marker), 4, 4);
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    const int dx = x - kRadius;
    const int dy = y - kRadius;
    // The corners of the square around the wheel pick nothing.
    if (event->button() != Qt::LeftButton || dx * dx + dy * dy > kRadius * kRadius || !m_image.valid(x, y)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    pick(QPoint(x, y));
}

void ColorWheel::keyPressEvent(QKeyEvent *event)
{
    // Where the mark sits now, as hue and saturation; white without one.
    double hue = 0;
    double saturation = 0;
    if (m_hasMarker) {
        const double dx = m_marker.x() - kRadius;
        const double dy = kRadius - m_marker.y();
        hue = std::atan2(dy, dx) / (2 * M_PI);
        saturation = qMin(1.0, std::sqrt(dx * dx + dy * dy) / (kRadius - 1));
    }
    switch (event->key()) {
    case Qt::Key_Left:
        hue += kHueStep;
        break;
    case Qt::Key_Right:
        hue -= kHueStep;
        break;
    case Qt::Key_Up:
        // From white, the first step out goes towards red.
        saturation = qMin(1.0, saturation + kSaturationStep);
        break;
    case Qt::Key_Down:
        saturation = qMax(0.0, saturation - kSaturationStep);
        break;
    case Qt::Key_Home:
        saturation = 0;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const double distance = saturation * (kRadius - 1);
    pick(QPoint(qRound(kRadius + distance * std::cos(hue * 2 * M_PI)),
                qRound(kRadius - distance * std::sin(hue * 2 * M_PI))));
}

void ColorWheel::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void ColorWheel::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ColorWheel::pick(const QPoint &point)
{
    if (!m_image.valid(point))
        return;
    const QColor colour = m_image.pixelColor(point);
    m_marker = point;
    m_hasMarker = true;
    update();
    emit redValue(colour.red());
    emit greenValue(colour.green());
    emit blueValue(colour.blue());
    emit sigColor(colour.red(), colour.green(), colour.blue());
}
