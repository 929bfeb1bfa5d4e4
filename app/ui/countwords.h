// A count with the word after it in its Czech form, for the forms' labels.
#pragma once

#include <cstdint>
#include <string>

// "N " + message one for 1, few for 2 to 4, many for 0, 5 and more (the
// message texts start with their blank), converted to UTF-8.
std::string CountWithWord(int32_t n, int16_t one, int16_t few, int16_t many);

// The rows of a database table and of the zone list: 1 datová položka,
// 2 datové položky, 5 datových položek.
constexpr int16_t kMsgDataItemOne = 8993, kMsgDataItemFew = 8994, kMsgDataItemMany = 8995;
inline std::string DataItemsText(int32_t n) {
  return CountWithWord(n, kMsgDataItemOne, kMsgDataItemFew, kMsgDataItemMany);
}

// A file's size as the forms show it: the bytes with the Czech plural up to
// a kilobyte ("1 bajt", "3 bajty", "1024 bajtů"), above it kilobytes or
// megabytes with a decimal comma ("3,5 kB", "2,0 MB").
std::string FileSizeText(int64_t bytes);
