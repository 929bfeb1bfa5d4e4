#pragma once
// The view-direction command (3023): an automation client has the user show
// an eye point and a target point; an arrow marker (a polyline) is added
// for them, given a CADID, and the two points and the CADID are reported to
// the client. Mode 1 marks them with an arrow of one metre whose head ends
// at the eye; mode 2 lets the user drop the arrow elsewhere and give its
// length with a click.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

// What the command needs of the automation client; the automation server
// installs it. Without it the command runs in mode 1 with the pen's
// colour and reports nothing.
struct TViewDirClient {
  bool (*connected)() = nullptr;         // a client listens for the event
  int16_t (*colour)() = nullptr;         // the marker colour it asked for
  int16_t (*inputMode)() = nullptr;      // 1 or 2; other values end the command
  std::string (*cadidText)(const TEntRec& e) = nullptr;
  // The event: eye and target in drawing units, and the marker's CADID
  // ("CANCELLED" when the user broke off).
  void (*defined)(const TVec3& eye, const TVec3& target, const std::string& cadid) = nullptr;
};
void SetViewDirClient(const TViewDirClient& client);

// The marker's polyline: A to the tip T at length L towards S, round a head
// 0.4 L long and 0.2 L wide and back to A; the vertex list is made new.
bool ViewArrowBuild(bool closed, const TVec3& a, const TVec3& s, TEntRec& e, float length);
// A marker of the plan length from A to S added to the current layer in
// the colour (the pen's colour outside 0..15), with a CADID; false when it
// could not be stored.
bool ViewArrowEntityAdd(const TVec3& a, TVec3 s, int16_t colour, TEntRec& e);

void RegisterViewDirCommand();
