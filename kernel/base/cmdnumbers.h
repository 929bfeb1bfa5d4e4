#pragma once
// Command numbers: the number under which each command's handler is
// registered with the dispatcher and by which callers, menus and icon codes
// start it. One constant per command, one line each; every number appears
// once (a test checks it). The call stubs keep their numbered names
// (CallCmd361, ...); the numbers they push are these.
//
// The dispatcher's own states (root, drawing load, push failed) are in
// shell/cmdstate.h; the macro machine's sub-commands 2000 to 2052 are
// numbered by its own table.

#include <cstdint>

// ---- Input sub-commands ----------------------------------------------------------------
constexpr int16_t kCmdGetKey = 2;
constexpr int16_t kCmdGetPoint = 3;
constexpr int16_t kCmdGetString = 4;
constexpr int16_t kCmdGetIntegerKeys = 5;
constexpr int16_t kCmdGlobalEscape = 6;
constexpr int16_t kCmdGetRealKeys = 7;
constexpr int16_t kCmdEditString = 8;
constexpr int16_t kCmdGetInteger = 9;
constexpr int16_t kCmdGetReal = 10;
constexpr int16_t kCmdIdleDraw = 11;
constexpr int16_t kCmdLengthEdit = 12;
constexpr int16_t kCmdLengthKeys = 13;
constexpr int16_t kCmdGetAngle = 14;
constexpr int16_t kCmdGetAngleKeys = 15;
constexpr int16_t kCmdPolyInput = 16;
constexpr int16_t kCmdGetYesNoText = 17;
constexpr int16_t kCmdContourInput = 18;
constexpr int16_t kCmdPlineEdit = 19;
constexpr int16_t kCmdPlineHoles = 20;
constexpr int16_t kCmdPause = 107;
constexpr int16_t kCmdMeasure = 200;
constexpr int16_t kCmdQuantities = 201;
constexpr int16_t kCmdArea = 202;
constexpr int16_t kCmdGetScaledLength = 257;
constexpr int16_t kCmdLengthOrPoint = 599;
constexpr int16_t kCmdEditStringOrPoint = 1104;
constexpr int16_t kCmdCoordInput = 1043;
constexpr int16_t kCmdPointList = 1058;

// ---- Texts ---------------------------------------------------------------------------------
constexpr int16_t kCmdText = 250;
constexpr int16_t kCmdSelectFontFile = 251;
constexpr int16_t kCmdTextFileImport = 252;
constexpr int16_t kCmdTextPosition = 253;
constexpr int16_t kCmdLeaderArrow = 254;
constexpr int16_t kCmdAlignTexts = 255;
constexpr int16_t kCmdTextPresets = 256;
constexpr int16_t kCmdTextExport = 258;

// ---- Dimensions --------------------------------------------------------------------------
constexpr int16_t kCmdDimMenu = 300;
constexpr int16_t kCmdDimLinear = 301;
constexpr int16_t kCmdDimAngle = 302;
constexpr int16_t kCmdDimDiameter = 303;
constexpr int16_t kCmdDimRadius = 304;
constexpr int16_t kCmdDimTextSettings = 305;
constexpr int16_t kCmdDimLineSettings = 306;
constexpr int16_t kCmdDimMarkSettings = 307;
constexpr int16_t kCmdDimSeriesSettings = 308;
constexpr int16_t kCmdDimLeader = 309;
constexpr int16_t kCmdDimNext = 310;
constexpr int16_t kCmdDimExplode = 311;
constexpr int16_t kCmdDimPoints = 312;
constexpr int16_t kCmdDimCutSeries = 313;
constexpr int16_t kCmdDimChange = 314;
constexpr int16_t kCmdDimTextPoint = 315;
constexpr int16_t kCmdDimLinePoint = 316;
constexpr int16_t kCmdDimStyles = 317;
constexpr int16_t kCmdDimSplitJoin = 318;

// ---- Hatching, circles, arcs and curves ------------------------------------------------
constexpr int16_t kCmdHatch = 350;
constexpr int16_t kCmdHatchDialogue = 351;
constexpr int16_t kCmdCircleMenu = 360;
constexpr int16_t kCmdArcCentreStartEnd = 361;
constexpr int16_t kCmdArcPlace = 362;
constexpr int16_t kCmdTangentChain = 363;
constexpr int16_t kCmdArcThreePoints = 364;
constexpr int16_t kCmdArcAngle = 365;
constexpr int16_t kCmdArcLength = 366;
constexpr int16_t kCmdArcChord = 367;
constexpr int16_t kCmdEllipse = 368;
constexpr int16_t kCmdCircleCentrePoint = 369;
constexpr int16_t kCmdCircleDiameter = 370;
constexpr int16_t kCmdCircleThreePoints = 371;
constexpr int16_t kCmdBezierCurve = 372;
constexpr int16_t kCmdBSplineCurve = 373;
constexpr int16_t kCmdCurveByPoints = 374;
constexpr int16_t kCmdArcTwoPointsRadius = 375;
constexpr int16_t kCmdArcTwoPointsAngle = 376;
constexpr int16_t kCmdArcTwoPointsTangent = 377;
constexpr int16_t kCmdArcTwoPointsBuild = 378;
constexpr int16_t kCmdCogoCurve = 379;
constexpr int16_t kCmdCogoPointInput = 380;
constexpr int16_t kCmdShowPointMark = 381;
constexpr int16_t kCmdCircleTangentThree = 383;
constexpr int16_t kCmdArcTangentThree = 384;

// ---- Double lines ------------------------------------------------------------------------
constexpr int16_t kCmdDoubleLineMenu = 390;
constexpr int16_t kCmdCutOpening = 391;
constexpr int16_t kCmdCutOut = 392;
constexpr int16_t kCmdWindowInLines = 393;
constexpr int16_t kCmdDoorInLines = 394;

// ---- Symbols -------------------------------------------------------------------------------
constexpr int16_t kCmdScreenPicture = 395;   // the screen copied as a picture
constexpr int16_t kCmdPictureOptions = 396;  // its print options in a caller's record
constexpr int16_t kCmdSymPageHide = 402;
constexpr int16_t kCmdSymChoose = 403;
constexpr int16_t kCmdScreenRefresh = 405;
constexpr int16_t kCmdSymPageShow = 407;
constexpr int16_t kCmdSymCreate = 409;
constexpr int16_t kCmdSymWriteFile = 410;
constexpr int16_t kCmdSymReadFile = 411;
constexpr int16_t kCmdSymPageGrid = 412;
constexpr int16_t kCmdSymLibrary = 413;
constexpr int16_t kCmdSymCellDraw = 414;
constexpr int16_t kCmdSymPageInsert = 415;
constexpr int16_t kCmdSymInsert = 416;
constexpr int16_t kCmdSymPageRemove = 419;

// ---- Editing, selection and questions ----------------------------------------------------
constexpr int16_t kCmdMoveByVector = 500;
constexpr int16_t kCmdCopyVector = 501;
constexpr int16_t kCmdSelectEntsText = 502;
constexpr int16_t kCmdSelectEntities = 503;
constexpr int16_t kCmdSelectFile = 504;
constexpr int16_t kCmdSelectFileEx = 505;
constexpr int16_t kCmdGrid = 507;
constexpr int16_t kCmdPickColor = 508;
constexpr int16_t kCmdPickLineType = 509;
constexpr int16_t kCmdLineTypeMenu = 510;
constexpr int16_t kCmdZoomBox = 511;
constexpr int16_t kCmdZoomWindow = 512;
constexpr int16_t kCmdArrayRect = 513;
constexpr int16_t kCmdArrayPolar = 514;
constexpr int16_t kCmdSnapModes = 515;
constexpr int16_t kCmdRotate = 516;
constexpr int16_t kCmdEnlarge = 517;
constexpr int16_t kCmdMirror = 518;
constexpr int16_t kCmdYesNoFlag = 530;
constexpr int16_t kCmdYesNoThree = 531;
constexpr int16_t kCmdOpen = 532;
constexpr int16_t kCmdIdentifyPoint = 533;
constexpr int16_t kCmdPickZoomStep = 534;
constexpr int16_t kCmdSetZoomStep = 535;
constexpr int16_t kCmdStoredViews = 536;
constexpr int16_t kCmdGoToView = 537;
constexpr int16_t kCmdRunMacro = 538;
constexpr int16_t kCmdPolygon = 539;
constexpr int16_t kCmdTrimMenu = 540;
constexpr int16_t kCmdFillet = 541;
constexpr int16_t kCmdChamfer = 542;
constexpr int16_t kCmdCorner = 543;
constexpr int16_t kCmdJoinLines = 544;
constexpr int16_t kCmdJoinLinesRun = 545;
constexpr int16_t kCmdTrimToLine = 546;
constexpr int16_t kCmdTJunction = 547;
constexpr int16_t kCmdLCorner = 548;
constexpr int16_t kCmdSketch = 550;
constexpr int16_t kCmdOffset = 551;
constexpr int16_t kCmdPointCoords = 552;
constexpr int16_t kCmdDividePoints = 553;
constexpr int16_t kCmdIntersectPoint = 554;
constexpr int16_t kCmdConstructionMenu = 560;
constexpr int16_t kCmdChange = 562;
constexpr int16_t kCmdStretch = 563;
constexpr int16_t kCmdProperties = 564;
constexpr int16_t kCmdLinkGroup = 565;
constexpr int16_t kCmdErase = 566;
constexpr int16_t kCmdMoveSelection = 567;
constexpr int16_t kCmdFileMenu = 568;
// The direction the cursor follows (the switches bar's G, the construction menu).
constexpr int16_t kCmdCursorDirection = 569;
constexpr int16_t kCmdConstruction569 = kCmdCursorDirection;
constexpr int16_t kCmd3DExportMenu = 570;
constexpr int16_t kCmd3DImportMenu = 571;
constexpr int16_t kCmdModel3dExport = 572;
constexpr int16_t kCmdDwgImport = 573;
constexpr int16_t kCmdRectangle = 574;
constexpr int16_t kCmdNamedSets = 561;
constexpr int16_t kCmdDwgClose = 575;
constexpr int16_t kCmdFileManage = 590;
constexpr int16_t kCmdLayerMove = 576;
constexpr int16_t kCmdLayerCopy = 577;
constexpr int16_t kCmdPartialErase = 581;
constexpr int16_t kCmdCrossJunction = 582;
constexpr int16_t kCmdPickDir = 583;
constexpr int16_t kCmdCloseGap = 584;
constexpr int16_t kCmdLineTypeFile = 586;
constexpr int16_t kCmdCutBetween = 589;
constexpr int16_t kCmdElementDatabank = 591;
constexpr int16_t kCmdPictureRef = 597;
constexpr int16_t kCmdAuxLines = 598;
constexpr int16_t kCmdZoneMove = 600;
constexpr int16_t kCmdZoneCopy = 601;  // the copy into another zone (the vector copy hands over to it)
constexpr int16_t kCmdXref = 603;

// ---- Layers ----------------------------------------------------------------------------------
constexpr int16_t kCmdLyrMenu = 519;
constexpr int16_t kCmdLyrSelect = 521;
constexpr int16_t kCmdLyrOnOff = 522;
constexpr int16_t kCmdLyrAddN = 523;
constexpr int16_t kCmdLyrColour = 524;
constexpr int16_t kCmdLyrRename = 525;
constexpr int16_t kCmdLyrSetCurrent = 526;
constexpr int16_t kCmdLyrDelete = 527;
constexpr int16_t kCmdDisplayOptions = 549;
constexpr int16_t kCmdLyrLoadFile = 578;
constexpr int16_t kCmdLyrSaveFile = 579;
constexpr int16_t kCmdLyrPrevious = 585;
constexpr int16_t kCmdLyrExport = 528;
constexpr int16_t kCmdLyrImport = 529;
constexpr int16_t kCmdLyrFilePreview = 556;
constexpr int16_t kCmdLyrDeleteAsk = 557;
constexpr int16_t kCmdLyrDeleteArg = 558;
constexpr int16_t kCmdLyrFilePreviewArg = 559;
constexpr int16_t kCmdLyrPreview = 580;
constexpr int16_t kCmdLyrOrder = 1100;

// ---- Views, holes, 3D and pictures -----------------------------------------------------------
constexpr int16_t kCmd3DEditMenu = 1000;
constexpr int16_t kCmdView = 1001;
constexpr int16_t kCmdHoles = 1023;
constexpr int16_t kCmdArcInput = 1037;
constexpr int16_t kCmdModelMenu = 1063;
constexpr int16_t kCmdShadeDrawing = 1074;
constexpr int16_t kCmdShade = 1075;
constexpr int16_t kCmdPictureImportExport = 1082;
constexpr int16_t kCmdPixelZoomRect = 1094;
constexpr int16_t kCmdPicture = 1097;

// ---- Building: walls, openings, rooms, zones ---------------------------------------------
constexpr int16_t kCmdWallDraw = 1105;
constexpr int16_t kCmdWallOpening = 1106;
constexpr int16_t kCmdRoom = 1109;
constexpr int16_t kCmdWallsMenu = 1110;
constexpr int16_t kCmdWallEditMenu = 1111;
constexpr int16_t kCmdWallCornerJoin = 1112;
constexpr int16_t kCmdWallTeeJoin = 1113;
constexpr int16_t kCmdWallEndJoin = 1114;
constexpr int16_t kCmdWallFixSelection = 1115;
constexpr int16_t kCmdWallUpdatePartners = 1116;
constexpr int16_t kCmdWallFixJunctions = 1117;
constexpr int16_t kCmdIdentify = 1119;
constexpr int16_t kCmdWallDim = 1123;
constexpr int16_t kCmdZone = 1134;
constexpr int16_t kCmdPlanLayers = 1135;
constexpr int16_t kCmdSelectEntsByMode = 1136;
constexpr int16_t kCmdSelectFilterMenu = 1137;
constexpr int16_t kCmdCeiling = 1138;
constexpr int16_t kCmdColumn = 1139;
constexpr int16_t kCmdWallRoof = 1118;
constexpr int16_t kCmdWallDisplay = 1140;
constexpr int16_t kCmdModelLayers = 1141;
constexpr int16_t kCmdElemDisplay = 1142;
constexpr int16_t kCmdWallBothEnds = 1143;
constexpr int16_t kCmdWallCut = 1145;
constexpr int16_t kCmdStair = 1147;
constexpr int16_t kCmdRoofDesign = 1152;
constexpr int16_t kCmdCostEstimate = 1161;
constexpr int16_t kCmdTitleBlock = 1162;

// ---- Macros, icon codes, clipboard and exchange -----------------------------------------
constexpr int16_t kCmdMacroResume = 2014;
constexpr int16_t kCmdIconCode = 3003;
constexpr int16_t kCmdClipboardCopy = 3010;
constexpr int16_t kCmdQbfImport = 3011;
constexpr int16_t kCmdQbfExport = 3012;
constexpr int16_t kCmdDxfExport = 3020;
constexpr int16_t kCmdClipboardPicture = 3021;
