// The QPainter side of drawpath_bench's frames as a plain program of its
// own would run it: an application on the off-screen platform, a picture
// cleared, drawn into and handed to the shown one, nothing else in the
// process. It prints the median CPU time of 300 frames, empty and with 10
// short lines, in milliseconds ("empty <ms> ten <ms>"); drawpath_bench runs
// it and sets its own QPainter side beside it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kW = 1920, kH = 1080;

double Cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The median CPU time of a frame of `lines` short lines (11 px, one pen
// each), in seconds.
double Frame(QImage& image, QImage& shown, int lines) {
  std::vector<double> times;
  for (int i = 0; i < 300; ++i) {
    const double t0 = Cpu();
    image.fill(Qt::black);
    {
      QPainter p(&image);
      for (int k = 0; k < lines; ++k) {
        p.setPen(QColor(k * 16, 255 - k * 16, 40));
        p.drawLine(100 + 37 * k, 200 + 13 * k, 111 + 37 * k, 200 + 13 * k);
      }
    }
    {
      QPainter q(&shown);
      q.drawImage(0, 0, image);
    }
    times.push_back(Cpu() - t0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  QImage image(kW, kH, QImage::Format_RGB32), shown(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::black);
  shown.fill(Qt::black);
  const double leer = Frame(image, shown, 0), zehn = Frame(image, shown, 10);
  std::printf("empty %.4f ten %.4f\n", leer * 1e3, zehn * 1e3);
  return 0;
}
