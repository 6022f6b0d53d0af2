// Command and control ids shared by the templates in resources/ and the
// procedures that handle them.
#pragma once

// Menu commands of the main window.
enum MenuCommand : unsigned {
    CMD_ABOUT = 1,
    CMD_NEW = 2,
    CMD_OPEN = 3,
    CMD_SAVE = 4,
    CMD_SAVE_AS = 5,
    CMD_EXIT = 13,
    CMD_SETTINGS = 14,
    CMD_WATER_BALANCE = 15,
    CMD_CLOSE = 16,
    CMD_IMPORT_WEATHER = 20,
    CMD_OUTLOOK = 30,
    CMD_FIELD = 31,
    CMD_METRIC_UNITS = 40,
    CMD_OPEN_FARM = 41,
};

// Every dialog: 1 confirms, 2 cancels.
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;

// Management Settings
constexpr int IDC_ROW_SPACING = 101;
constexpr int IDC_IRRIGATION_DEPTH = 102;
constexpr int IDC_TRIGGER = 103;
constexpr int IDC_SOIL_LIST = 104;
constexpr int IDC_PLANT_MONTH = 105;
constexpr int IDC_PLANT_DAY = 106;
constexpr int IDC_PLANT_YEAR = 107;
constexpr int IDC_WEATHER_FILE = 108;
constexpr int IDC_PLANTING_DEPTH = 109;
constexpr int IDC_SOIL_MOISTURE = 110;
constexpr int IDC_STATION_LIST = 111;
constexpr int IDC_ROW_SPACING_UNIT = 112; // the unit labels beside the depths
constexpr int IDC_IRRIGATION_DEPTH_UNIT = 113;
constexpr int IDC_PLANTING_DEPTH_UNIT = 114;

// Water Balance
constexpr int IDC_RUN_MODEL = 300;
constexpr int IDC_DAY_LIST = 301;
constexpr int IDC_CURRENT_DATE = 302;
constexpr int IDC_CURRENT_LAI = 303;
constexpr int IDC_EDIT_DAY = 305;
constexpr int IDC_PREDICT_SUNNY = 310;
constexpr int IDC_PREDICT_MOSTLY_CLOUDY = 312;
constexpr int IDC_PREDICT_CLOUDY = 313;
constexpr int IDC_PREDICT_HOT = 325;
constexpr int IDC_PREDICT_COLD = 326;
constexpr int IDC_PREDICT_MILD = 327;
constexpr int IDC_GROUP = 103;         // the two prediction group boxes
constexpr int IDC_CURRENT_GROUP = 104; // the hidden current-day box
constexpr int IDC_RAIN_UNIT = 330;      // the column headings' units
constexpr int IDC_TMIN_UNIT = 331;
constexpr int IDC_TMAX_UNIT = 332;
constexpr int IDC_IRR_UNIT = 333;

// Edit Daily Weather
constexpr int IDC_COVER_SUNNY = 310;
constexpr int IDC_COVER_MOSTLY_SUNNY = 311;
constexpr int IDC_COVER_MOSTLY_CLOUDY = 312;
constexpr int IDC_COVER_CLOUDY = 313;
constexpr int IDC_COVER_VERY_CLOUDY = 314;
constexpr int IDC_EDIT_TMIN = 401;
constexpr int IDC_EDIT_TMAX = 402;
constexpr int IDC_EDIT_RAIN = 403;
constexpr int IDC_EDIT_IRR = 404;
constexpr int IDC_EDIT_DATE = 405;
constexpr int IDC_DEFAULT_VALUES = 406;
constexpr int IDC_EDIT_SOLAR = 407;
constexpr int IDC_COVER_USER_SOLAR = 408;
constexpr int IDC_CONDITIONS_GROUP = 103;
constexpr int IDC_EDIT_TMIN_UNIT = 410; // the unit labels beside the fields
constexpr int IDC_EDIT_TMAX_UNIT = 411;
constexpr int IDC_EDIT_RAIN_UNIT = 412;
constexpr int IDC_EDIT_IRR_UNIT = 413;

// Import Weather
constexpr int IDC_IMPORT_FILE = 501;
constexpr int IDC_IMPORT_COLUMNS = 502;
constexpr int IDC_IMPORT_READ = 503;
constexpr int IDC_IMPORT_UNITS = 504;
constexpr int IDC_IMPORT_KEEP = 505;
constexpr int IDC_IMPORT_PREVIEW = 506;
constexpr int IDC_IMPORT_DATE_ORDER = 507;
constexpr int IDC_IMPORT_SOLAR = 508;
constexpr int IDC_IMPORT_STAMPS = 509;
constexpr int IDC_IMPORT_SCALE = 510;
constexpr int IDC_IMPORT_MISSING = 511;
// Fields of a farm
constexpr int IDC_FARM_FOLDER = 701;
constexpr int IDC_FARM_CHOOSE = 702;
constexpr int IDC_FARM_LIST = 703;
constexpr int IDC_FARM_REFRESH = 704;
constexpr int IDC_FARM_COUNT = 705;
// Irrigation Outlook
constexpr int IDC_OUTLOOK_STATUS = 601;
constexpr int IDC_OUTLOOK_REFILL = 602;
constexpr int IDC_OUTLOOK_DEPTH = 603;
constexpr int IDC_OUTLOOK_SO_FAR = 604;
constexpr int IDC_OUTLOOK_SETTINGS = 605;
constexpr int IDC_OUTLOOK_CHART = 606;
constexpr int IDC_OUTLOOK_PLAN_DATE = 607;   // a planned irrigation: its date,
constexpr int IDC_OUTLOOK_PLAN_AMOUNT = 608; // its amount (inches or mm),
constexpr int IDC_OUTLOOK_UNTIL = 609;       // the end of irrigation
constexpr int IDC_OUTLOOK_APPLY = 610;       // and the button that applies them
constexpr int IDC_OUTLOOK_FORECAST = 611;    // the forecast used, or why not
constexpr int IDC_OUTLOOK_PLAN = 612;        // the season plan's irrigations
constexpr int IDC_OUTLOOK_PLAN_TOTAL = 613;  // its count, total and range
constexpr int IDC_OUTLOOK_PLAN_LABEL = 614;  // the plan's label, in the display's unit

// Field and Readings
constexpr int IDC_FIELD_NAME = 701;
constexpr int IDC_FIELD_CROP = 702;
constexpr int IDC_FIELD_AREA = 703;
constexpr int IDC_FIELD_AREA_UNIT = 704;
constexpr int IDC_FIELD_LAST_DAY = 705;
constexpr int IDC_FIELD_EFFICIENCY = 706;
constexpr int IDC_FIELD_RATE = 707;
constexpr int IDC_FIELD_PASS = 708;
constexpr int IDC_READING_LIST = 710;
constexpr int IDC_READING_DATE = 711;
constexpr int IDC_READING_PERCENT = 712;
constexpr int IDC_READING_DEPTHS = 713;
constexpr int IDC_READING_ADD = 714;
constexpr int IDC_READING_CHANGE = 715;
constexpr int IDC_READING_REMOVE = 716;
constexpr int IDC_FIELD_RATE_LABEL = 717;
constexpr int IDC_FIELD_PASS_LABEL = 718;

// A control nobody addresses (labels, icons).
constexpr int IDC_STATIC = -1;
