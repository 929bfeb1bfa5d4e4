#pragma once
// Message numbers of the pictures (data/messages/pictures.tsv).

enum : int {
  kMsgPhotoSettingsExt = 2340,   // extension of photo settings files
  kMsgPhotoSettingsKeys = 2341,  // the four two-character keys
  kMsgPhotoDefaultName = 2352,   // the default settings name
  kMsgUnitNameFirst = 2783,      // unit names 2783..2792
  kMsgOldPictureFirst = 3063,    // older slot n: 3063 + 3n name, + 1 corner, + 2 flags
  kMsgPicturesMissing = 3143,    // after the list of missing picture files
  kMsgPicNoFile = 4740,
  kMsgPicShort = 4741,
  kMsgPicBadHeader = 4742,
  kMsgPicTooLarge = 4743,
  kMsgPicUnsupported = 4744,
  kMsgPicNoMemory = 4745,
  kMsgPicWriteFailed = 4746,
  kMsgPicDamaged = 4747,
  kMsgPicWmf = 4748,
  kMsgPicEmf = 4749,
  kMsgPicMaskMemory = 4750,      // no memory for the transparency masks
  kMsgPicNoSlot = 4751,          // all four picture slots are taken
};
