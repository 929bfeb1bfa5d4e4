#pragma once
// Serial lines (plotters on COM1 and COM2): a terminal device opened for
// reading and writing, set to a baud rate, 7 or 8 data bits, no, odd or even
// parity and one stop bit, with software flow control. Every transfer gives
// up after a timeout, so a silent device never hangs the caller.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

enum class SerialParity { None, Odd, Even };

struct SerialSettings {
  int baud = 9600;  // 110, 150, 300, 600, 1200, 2400, 4800, 9600
  int dataBits = 8; // 7 or 8
  SerialParity parity = SerialParity::None;
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens an existing device exclusively; false when it cannot be opened.
  bool Open(const std::string& device);
  bool IsOpen() const { return fd_ >= 0; }
  // Sets the line; false for values outside the lists or a refused setting.
  bool Setup(const SerialSettings& s);
  // Writes all bytes within timeoutMs (counted afresh whenever bytes move);
  // false on an error or a timeout. written gets the bytes that went out.
  bool Write(const void* data, size_t n, int timeoutMs, size_t* written = nullptr);
  // Reads one byte within timeoutMs; false on a timeout or an error.
  bool ReadByte(uint8_t& b, int timeoutMs);
  // Waits until all output is sent (tcdrain in a bounded wait).
  bool Drain(int timeoutMs);
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace plat
