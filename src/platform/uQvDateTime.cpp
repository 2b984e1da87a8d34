/*
 * Converts between calendar dates, times of day and TDateTime values, which count days from
 * 1899-12-30 and hold the time of day as the fraction, and formats and parses them as UTF-16 text.
 * Encoding goes through DaysFromCivil and a millisecond sum. DecodeDate, DecodeTime, DayOfWeek and
 * MilliSecondsBetween all first pass the value through SplitDateTime, so they round and split it
 * the same way. FormatDateTime walks a pattern of letter runs and quoted text. TryStrToDate,
 * TryStrToTime and TryStrToDateTime read fixed slash and colon forms, while the pattern overload
 * drives TPatternReader over the same pattern letters. Now can be replaced through SetNowSource,
 * and that source also supplies the year for parsed dates that omit it and anchors two-digit
 * years.
 */
#include "platform/uQvDateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/uQvStrUtils.h"

namespace {

// Only space and tab count as blanks, so any other whitespace, such as a line break, stays in the
// text and the parsers treat it as unmatched.
bool IsBlank(char16_t C) { return C == u' ' || C == u'\t'; }

constexpr int64_t MSecsPerDay = 86400000;
// Days from 1970-01-01 back to 1899-12-30, the origin of TDateTime.
constexpr int64_t EpochShift = 25569;

// Proleptic Gregorian calendar, days since 1970-01-01.
int64_t DaysFromCivil(int Y, int M, int D) {
    // Counting from March makes the leap day the last day of the year, so January and February
    // belong to the previous year. Check for 1970-01-01: Y becomes 1969, Era 4, YearOfEra 369,
    // DayOfYear (153*10+2)/5 = 306, DayOfEra 134685+92-3+306 = 135080, and 4*146097 + 135080 -
    // 719468 = 0.
    Y -= M <= 2;
    // Era is floor-divided so that years below 0 fall into the correct 400-year cycle of 146097
    // days.
    const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64_t YearOfEra = Y - Era * 400;
    const int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    return Era * 146097 + DayOfEra - 719468;
}

// Reverses DaysFromCivil. It shifts the count to start at 0000-03-01, splits it into 400-year eras
// and rebuilds a March-based month MP (0 is March), then moves January and February into the
// following year. For Z = 0 the result is 1970-01-01.
void CivilFromDays(int64_t Z, int& Y, int& M, int& D) {
    Z += 719468;
    const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64_t DayOfEra = Z - Era * 146097;
    // Subtracts the leap days counted so far, so that integer division by 365 gives the year of
    // the era, including for day 146096, the last day of a cycle.
    const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64_t MP = (5 * DayOfYear + 2) / 153;
    D = static_cast<int>(DayOfYear - (153 * MP + 2) / 5 + 1);
    M = static_cast<int>(MP < 10 ? MP + 3 : MP - 9);
    Y = static_cast<int>(YearOfEra + Era * 400 + (M <= 2));
}

// Whole days (toward zero) and the time of day in milliseconds, as the original splits a
// value: the time is the rounded absolute fraction.
void SplitDateTime(TDateTime Value, int64_t& Days, int64_t& MSecs) {
    // Non-finite values decode as day 0. The clamp to ten million days on either side keeps the
    // int64 day count and the later multiplication by MSecsPerDay in range.
    if (!std::isfinite(Value)) Value = 0;
    Value = std::clamp(Value, -1e7, 1e7);
    double Whole;
    // modf truncates toward zero, so -1.25 gives Days -1 and a fraction of -0.25, which becomes
    // 21600000 ms. A negative value therefore carries its time as an absolute fraction that counts
    // forward.
    const double Fraction = std::modf(Value, &Whole);
    Days = static_cast<int64_t>(Whole);
    MSecs = RoundHalfEven64(std::fabs(Fraction) * MSecsPerDay);
    // A fraction that rounds to a full day, such as 0.9999999999, moves to the next whole day away
    // from zero with a time of 0, so MSecs always stays below 86400000.
    if (MSecs >= MSecsPerDay) {
        MSecs -= MSecsPerDay;
        Days += Value < 0 ? -1 : 1;
    }
}

// Day names start at Sunday to match DayOfWeek's 1..7, and month names are indexed by month minus
// one. FormatDateTime and TPatternReader::MatchName share these tables.
const char16_t* const ShortDayNames[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
const char16_t* const LongDayNames[] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
const char16_t* const ShortMonthNames[] = {u"1月", u"2月", u"3月", u"4月",  u"5月",  u"6月",
                                           u"7月", u"8月", u"9月", u"10月", u"11月", u"12月"};
const char16_t* const LongMonthNames[] = {u"一月", u"二月", u"三月", u"四月",   u"五月",   u"六月",
                                          u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
// These fixed patterns serve the 'ddddd', 'dddddd', 't', 'tt' and 'c' fields and the DateToStr,
// TimeToStr and DateTimeToStr helpers.
constexpr std::u16string_view ShortDateFormat = u"yyyy/M/d", LongDateFormat = u"yyyy'年'M'月'd'日'",
                              ShortTimeFormat = u"H:mm", LongTimeFormat = u"H:mm:ss";
constexpr std::u16string_view TimeAMString = u"上午", TimePMString = u"下午";

// Zero-pads the magnitude and puts any sign in front: Padded(7, 2) gives "07" and Padded(-5, 3)
// gives "-005". A longer number is not cut, so Padded(2024, 2) stays "2024".
String Padded(int Value, int Digits) {
    String S = IntToStr(std::abs(Value));
    if (static_cast<int>(S.size()) < Digits) S.insert(0, Digits - S.size(), u'0');
    return Value < 0 ? u"-" + S : S;
}

// Case-insensitive prefix test at At through SameText. It requires Word to fit within what is left
// of S.
bool StartsWithText(std::u16string_view S, size_t At, std::u16string_view Word) {
    return S.size() - At >= Word.size() && SameText(S.substr(At, Word.size()), Word);
}

// Pattern contains an am/pm field (outside quotes): hours then count 1..12.
bool HasAmPm(std::u16string_view P) {
    // Quote holds the open quote character. Text up to the matching quote is skipped, so an
    // "am/pm" inside a literal does not switch the hours to 12-hour form.
    char16_t Quote = 0;
    for (size_t I = 0; I < P.size(); ++I) {
        if (Quote) {
            if (P[I] == Quote) Quote = 0;
        } else if (P[I] == u'\'' || P[I] == u'"') {
            Quote = P[I];
        } else if (StartsWithText(P, I, u"am/pm") || StartsWithText(P, I, u"a/p") || StartsWithText(P, I, u"ampm")) {
            return true;
        }
    }
    return false;
}

// Empty until SetNowSource stores a callable. While it is empty, Now reads the system clock.
std::function<TDateTime()>& NowSource() {
    static std::function<TDateTime()> Source;
    return Source;
}

// Returns the length of the run of one letter at I, ignoring ASCII case, so "yyyy" and "YYyy" both
// give 4. The result is at least 1.
size_t RunLength(std::u16string_view P, size_t I) {
    size_t N = 1;
    while (I + N < P.size() && AsciiUpper(P[I + N]) == AsciiUpper(P[I])) ++N;
    return N;
}

}  // namespace

// Gregorian rule: 1900 is not a leap year, but 2000 is.
bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// Returns 0 for a month outside 1..12, which makes TryEncodeDate reject every day for that month.
int DaysInAMonth(int Year, int Month) {
    static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12) return 0;
    return Days[Month - 1] + (Month == 2 && IsLeapYear(Year));
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
    // Only years 1..9999 are accepted. An invalid month fails here because DaysInAMonth returns 0.
    if (Year < 1 || Year > 9999 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    // 2000-01-01 is 10957 days after 1970-01-01, so it encodes as 10957 + 25569 = 36526.
    Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + EpochShift);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime D;
    if (!TryEncodeDate(Year, Month, Day, D)) throw EConvertError("Invalid argument to date encode");
    return D;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999) return false;
    // The int64_t factor keeps the millisecond sum wide. For example, 12:00:00.000 gives 43200000
    // / 86400000 = 0.5.
    Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * int64_t{1000} + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime T;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, T)) throw EConvertError("Invalid argument to time encode");
    return T;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
    const TDateTime D = EncodeDate(Year, Month, Day);
    const TDateTime T = EncodeTime(Hour, Min, Sec, MSec);
    // Before 1899-12-30 the time is subtracted, because SplitDateTime reads a negative value's
    // fraction as time counting forward. Day -1 at 06:00 is therefore -1.25.
    return D >= 0 ? D + T : D - T;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
    int64_t Days, MSecs;
    SplitDateTime(Date, Days, MSecs);
    // Removing EpochShift turns the 1899-based day count into the 1970-based count that
    // CivilFromDays expects.
    CivilFromDays(Days - EpochShift, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
    int64_t Days, MSecs;
    SplitDateTime(Time, Days, MSecs);
    // Only the rounded time part is used and the day count is ignored. For example, 0.75 gives
    // 64800000 ms, which is 18:00:00.000.
    Hour = static_cast<int>(MSecs / 3600000);
    Min = static_cast<int>(MSecs / 60000 % 60);
    Sec = static_cast<int>(MSecs / 1000 % 60);
    MSec = static_cast<int>(MSecs % 1000);
}

int DayOfWeek(TDateTime Date) {
    int64_t Days, MSecs;
    // Returns 1 for Sunday through 7 for Saturday. The double modulo keeps negative day counts
    // positive: day -1 gives (5 % 7 + 7) % 7 + 1 = 6, a Friday.
    SplitDateTime(Date, Days, MSecs);
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((Days + 6) % 7 + 7) % 7) + 1;
}

int DaysInMonth(TDateTime Date) {
    int Y, M, D;
    DecodeDate(Date, Y, M, D);
    return DaysInAMonth(Y, M);
}

// Moves by whole months through a month count of Y*12 + (M-1) and keeps the time of day. The count
// is clamped to years 1..9999 and the day to the target month's length, so 2021-01-31 plus one
// month is 2021-02-28.
TDateTime IncMonth(TDateTime Date, int Months) {
    int Y, M, D;
    DecodeDate(Date, Y, M, D);
    int64_t Total = int64_t{Y} * 12 + (M - 1) + Months;
    Total = std::clamp<int64_t>(Total, 12, 9999 * 12 + 11);
    Y = static_cast<int>(Total / 12);
    M = static_cast<int>(Total % 12) + 1;
    D = std::min(D, DaysInAMonth(Y, M));
    const TDateTime NewDate = EncodeDate(Y, M, D);
    // TimeOf is negative for negative values. Its absolute value is added or subtracted to match
    // the sign of the new date, the same way EncodeDateTime combines them.
    const TDateTime Time = std::fabs(TimeOf(Date));
    return NewDate >= 0 ? NewDate + Time : NewDate - Time;
}

// trunc rounds toward zero, so DateOf(-1.25) is -1, which is the date in the negative encoding.
TDateTime DateOf(TDateTime Value) { return std::trunc(Value); }

TDateTime TimeOf(TDateTime Value) { return Value - std::trunc(Value); }

// Turns both values into signed millisecond counts built from SplitDateTime's parts, so the
// rounding matches the decoders. The result is the absolute difference.
int64_t MilliSecondsBetween(TDateTime A, TDateTime B) {
    auto Total = [](TDateTime V) {
        int64_t Days, MSecs;
        SplitDateTime(V, Days, MSecs);
        // For a negative value the time counts forward, so it is subtracted: -1.25 gives -86400000
        // - 21600000 = -108000000.
        return Days * MSecsPerDay + (V < 0 ? -MSecs : MSecs);
    };
    const int64_t D = Total(A) - Total(B);
    return D < 0 ? -D : D;
}

TDateTime Now() {
    // A source set through SetNowSource replaces the clock for Now and Today, and for the year
    // defaults used by the parsers.
    if (NowSource()) return NowSource()();
    const auto Point = std::chrono::system_clock::now();
    const std::time_t Seconds = std::chrono::system_clock::to_time_t(Point);
    std::tm Local{};
    // localtime_r gives the local calendar fields. The milliseconds are taken from the same time
    // point.
    localtime_r(&Seconds, &Local);
    const int MSec = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Point.time_since_epoch()).count() % 1000);
    TDateTime D, T;
    // A year outside 1..9999 yields 0 instead of a date.
    if (!TryEncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday, D)) return 0;
    // tm_sec can be 60 during a leap second, which TryEncodeTime would reject, so it is held at
    // 59.
    TryEncodeTime(Local.tm_hour, Local.tm_min, std::min(Local.tm_sec, 59), MSec, T);
    return D + T;
}

TDateTime Today() { return DateOf(Now()); }

void SetNowSource(std::function<TDateTime()> Source) { NowSource() = std::move(Source); }

// Decodes Value once, then walks the pattern. Quoted text is copied without its quotes, and an
// unclosed quote runs to the end. Each run of one letter is a field chosen by its upper-case form
// and run length, and any other run is copied unchanged. For 2000-01-01 13:05, "yyyy/m/d h:nn"
// gives "2000/1/1 13:05".
String FormatDateTime(std::u16string_view P, TDateTime Value) {
    int Y, Mo, D, H, Mi, S, Ms;
    DecodeDate(Value, Y, Mo, D);
    DecodeTime(Value, H, Mi, S, Ms);
    // An am/pm field anywhere in the pattern turns every hour field into 1..12, including hour
    // fields that come before the marker.
    const bool TwelveHour = HasAmPm(P);
    String Out;
    // Set only by an hour field and cleared by every other field. Quoted text and separators leave
    // it unchanged, so in "h:mm" the mm is read as minutes.
    bool AfterHour = false;
    size_t I = 0;
    while (I < P.size()) {
        const char16_t C = P[I];
        if (C == u'\'' || C == u'"') {
            const size_t End = P.find(C, I + 1);
            Out += P.substr(I + 1, (End == std::u16string_view::npos ? P.size() : End) - I - 1);
            I = End == std::u16string_view::npos ? P.size() : End + 1;
            continue;
        }
        const size_t N = RunLength(P, I);
        switch (AsciiUpper(C)) {
            case u'Y':
                // One or two y's give the last two digits, so 2005 as "yy" is "05". Three or more
                // give at least four digits.
                Out += N <= 2 ? Padded(Y % 100, 2) : Padded(Y, 4);
                AfterHour = false;
                break;
            case u'M':
                if (AfterHour)
                    Out += N == 1 ? IntToStr(Mi) : Padded(Mi, 2);
                else if (N <= 2)
                    Out += N == 1 ? IntToStr(Mo) : Padded(Mo, 2);
                else
                    Out += N == 3 ? ShortMonthNames[Mo - 1] : LongMonthNames[Mo - 1];
                AfterHour = false;
                break;
            case u'D':
                if (N <= 2)
                    Out += N == 1 ? IntToStr(D) : Padded(D, 2);
                else if (N <= 4)
                    Out += (N == 3 ? ShortDayNames : LongDayNames)[DayOfWeek(Value) - 1];
                else
                    Out += FormatDateTime(N == 5 ? ShortDateFormat : LongDateFormat, Value);
                AfterHour = false;
                break;
            case u'H': {
                int Hour = H;
                // In 12-hour form, hour 0 becomes 12 and hour 13 becomes 1.
                if (TwelveHour) Hour = H % 12 == 0 ? 12 : H % 12;
                Out += N == 1 ? IntToStr(Hour) : Padded(Hour, 2);
                AfterHour = true;
                break;
            }
            case u'N':
                Out += N == 1 ? IntToStr(Mi) : Padded(Mi, 2);
                AfterHour = false;
                break;
            case u'S':
                Out += N == 1 ? IntToStr(S) : Padded(S, 2);
                AfterHour = false;
                break;
            case u'Z':
                // One or two z's print the milliseconds unpadded; three or more pad them to three
                // digits.
                Out += N < 3 ? IntToStr(Ms) : Padded(Ms, 3);
                AfterHour = false;
                break;
            case u'T':
                Out += FormatDateTime(N == 1 ? ShortTimeFormat : LongTimeFormat, Value);
                AfterHour = false;
                break;
            case u'C':
                Out += FormatDateTime(ShortDateFormat, Value);
                // 'c' adds the long time only when the time of day is not exactly midnight.
                if (H || Mi || S || Ms) {
                    Out += u' ';
                    Out += FormatDateTime(LongTimeFormat, Value);
                }
                AfterHour = false;
                break;
            case u'A':
                if (StartsWithText(P, I, u"am/pm")) {
                    // The case of the pattern's first letter picks the case of the output: "AM/PM"
                    // gives "PM" and "am/pm" gives "pm".
                    const bool Upper = C == u'A';
                    Out += H < 12 ? (Upper ? u"AM" : u"am") : (Upper ? u"PM" : u"pm");
                    I += 5;
                    continue;
                }
                if (StartsWithText(P, I, u"a/p")) {
                    Out += H < 12 ? (C == u'A' ? u"A" : u"a") : (C == u'A' ? u"P" : u"p");
                    I += 3;
                    continue;
                }
                if (StartsWithText(P, I, u"ampm")) {
                    // "ampm" writes TimeAMString or TimePMString instead of Latin letters.
                    Out += H < 12 ? TimeAMString : TimePMString;
                    I += 4;
                    continue;
                }
                // An 'a' run that starts none of the markers is copied unchanged.
                Out += P.substr(I, N);
                break;
            default:
                Out += P.substr(I, N);  // separators are '/' and ':' themselves
                break;
        }
        I += N;
    }
    return Out;
}

// These use the fixed patterns, so their output is text that the matching TryStrTo functions read
// back, without milliseconds.
String DateToStr(TDateTime Value) { return FormatDateTime(ShortDateFormat, Value); }
String TimeToStr(TDateTime Value) { return FormatDateTime(LongTimeFormat, Value); }
String DateTimeToStr(TDateTime Value) { return FormatDateTime(u"c", Value); }

namespace {

// Reads up to MaxDigits decimal digits at I.
bool ReadNumber(std::u16string_view S, size_t& I, size_t MaxDigits, int& Value) {
    size_t N = 0;
    Value = 0;
    while (I < S.size() && N < MaxDigits && S[I] >= u'0' && S[I] <= u'9') {
        Value = Value * 10 + (S[I++] - u'0');
        ++N;
    }
    return N > 0;
}

void SkipBlanks(std::u16string_view S, size_t& I) {
    while (I < S.size() && IsBlank(S[I])) ++I;
}

// Two-digit years land within 50 years either side of the current year.
int ExpandYear(int Year, size_t Digits) {
    // Three or more digits are taken as written. With a current year of 2030, 85 becomes 2085,
    // which is past 2080, so it becomes 1985; 80 stays 2080.
    if (Digits > 2) return Year;
    int NowYear, M, D;
    DecodeDate(Now(), NowYear, M, D);
    int Result = NowYear / 100 * 100 + Year;
    if (Result < NowYear - 50) Result += 100;
    if (Result > NowYear + 50) Result -= 100;
    return Result;
}

bool ScanDate(std::u16string_view S, size_t& I, TDateTime& Date) {
    int Parts[3];
    size_t Digits[3];
    int Count = 0;
    while (Count < 3) {
        const size_t Start = I;
        if (!ReadNumber(S, I, 4, Parts[Count])) return false;
        Digits[Count++] = I - Start;
        if (I >= S.size() || S[I] != u'/') break;
        ++I;
    }
    if (Count < 2) return false;
    int Year, Month, Day;
    if (Count == 3) {
        Year = ExpandYear(Parts[0], Digits[0]);
        Month = Parts[1];
        Day = Parts[2];
    } else {
        DecodeDate(Now(), Year, Month, Day);
        Month = Parts[0];
        Day = Parts[1];
    }
    return TryEncodeDate(Year, Month, Day, Date);
}

bool ScanTime(std::u16string_view S, size_t& I, TDateTime& Time) {
    int H = 0, M = 0, Sec = 0, Ms = 0;
    // Hours and minutes are required, as in "9:05". Seconds and a fraction of up to three digits
    // are optional.
    if (!ReadNumber(S, I, 2, H) || I >= S.size() || S[I] != u':') return false;
    ++I;
    if (!ReadNumber(S, I, 2, M)) return false;
    if (I < S.size() && S[I] == u':') {
        ++I;
        if (!ReadNumber(S, I, 2, Sec)) return false;
        if (I < S.size() && S[I] == u'.') {
            ++I;
            const size_t Start = I;
            if (!ReadNumber(S, I, 3, Ms)) return false;
            // Scales the fraction by its digit count: ".5" reads 5 and becomes 500 ms, and ".05"
            // becomes 50.
            for (size_t K = I - Start; K < 3; ++K) Ms *= 10;
        }
    }
    // An AM or PM marker, in any case or as TimeAMString/TimePMString, may follow after blanks.
    // With a marker the hour must be 1..12: 12 AM becomes 0 and 9 PM becomes 21.
    SkipBlanks(S, I);
    if (StartsWithText(S, I, u"AM") || StartsWithText(S, I, TimeAMString)) {
        if (H < 1 || H > 12) return false;
        H %= 12;
        I += 2;
    } else if (StartsWithText(S, I, u"PM") || StartsWithText(S, I, TimePMString)) {
        if (H < 1 || H > 12) return false;
        H = H % 12 + 12;
        I += 2;
    }
    return TryEncodeTime(H, M, Sec, Ms, Time);
}

}  // namespace

bool TryStrToDate(std::u16string_view S, TDateTime& Value) {
    size_t I = 0;
    SkipBlanks(S, I);
    TDateTime D;
    if (!ScanDate(S, I, D)) return false;
    // Leading and trailing blanks are allowed, but anything else left over fails. Value is written
    // only on success.
    SkipBlanks(S, I);
    if (I != S.size()) return false;
    Value = D;
    return true;
}

bool TryStrToTime(std::u16string_view S, TDateTime& Value) {
    size_t I = 0;
    SkipBlanks(S, I);
    TDateTime T;
    if (!ScanTime(S, I, T)) return false;
    SkipBlanks(S, I);
    if (I != S.size()) return false;
    Value = T;
    return true;
}

// Tries a date first. If there is none, it rewinds and reads a time alone: for "12:30", ScanDate
// gives up at the colon after reading 12. After a date, a time is optional, but any other text
// fails. A result with only a time has date 0.
bool TryStrToDateTime(std::u16string_view S, TDateTime& Value) {
    size_t I = 0;
    SkipBlanks(S, I);
    TDateTime D = 0, T = 0;
    const size_t Start = I;
    if (!ScanDate(S, I, D)) {
        I = Start;
        D = 0;
        if (!ScanTime(S, I, T)) return false;
    } else {
        SkipBlanks(S, I);
        if (I < S.size() && !ScanTime(S, I, T)) return false;
    }
    SkipBlanks(S, I);
    if (I != S.size()) return false;
    // Combines the parts as EncodeDateTime does, subtracting the time for dates before 1899-12-30.
    Value = D >= 0 ? D + T : D - T;
    return true;
}

namespace {

// Reads a text by the fields of a date-time pattern (y, m, d, h, n, s, z, am/pm, quoted
// literals, blanks); what the pattern leaves out keeps its default.
struct TPatternReader {
    std::u16string_view S, P;
    size_t I = 0, K = 0;
    // A value of -1 in Y, Mo or D means the pattern had no such field, and Result then supplies a
    // default. Time fields default to 0.
    int Y = -1, Mo = -1, D = -1, H = 0, Mi = 0, Sec = 0, Ms = 0;
    int AmPm = -1;  // 0 am, 1 pm
    // Holds the number of digits actually read for the year and is passed to ExpandYear, so a
    // two-digit year is expanded even under a 'yyyy' field.
    size_t YearDigits = 4;
    // An "m" right after the hour is the minutes.
    bool AfterHour = false;

    bool Read();
    bool Result(TDateTime& Value) const;

private:
    bool Literal(char16_t Quote);
    bool Blanks();
    // The length of the am/pm marker the pattern has at K; 0 for none.
    size_t AmPmMarker() const;
    bool AmPmField(size_t Marker);
    bool Field(char16_t C, size_t N);
    bool MatchName(const char16_t* const* Names, int Count, int& Index);
};

// Each handler consumes its part of the pattern at K and of the text at I, or returns false to
// stop the whole read. Quotes, blanks and am/pm markers are checked before letter runs, so an 'a'
// that starts a marker is never read as a literal. Apart from blanks at either end, the text must
// be fully used.
bool TPatternReader::Read() {
    SkipBlanks(S, I);
    while (K < P.size()) {
        const char16_t C = P[K];
        bool Ok;
        if (C == u'\'' || C == u'"')
            Ok = Literal(C);
        else if (IsBlank(C))
            Ok = Blanks();
        else if (const size_t Marker = AsciiUpper(C) == u'A' ? AmPmMarker() : 0)
            Ok = AmPmField(Marker);
        else
            Ok = Field(C, RunLength(P, K));
        if (!Ok) return false;
    }
    SkipBlanks(S, I);
    return I == S.size();
}

// Quoted pattern text must appear exactly, including case. An unclosed quote takes the rest of the
// pattern.
bool TPatternReader::Literal(char16_t Quote) {
    const size_t End = P.find(Quote, K + 1);
    const std::u16string_view Lit = P.substr(K + 1, (End == std::u16string_view::npos ? P.size() : End) - K - 1);
    if (S.substr(I, Lit.size()) != Lit) return false;
    I += Lit.size();
    K = End == std::u16string_view::npos ? P.size() : End + 1;
    return true;
}

bool TPatternReader::Blanks() {
    // Blanks in the pattern match any run of blanks.
    if (I >= S.size() || !IsBlank(S[I])) return false;
    // At least one blank must be present. The whole run of blanks in the text is skipped, but the
    // pattern moves by only one blank, so a second pattern blank in a row finds none and fails.
    SkipBlanks(S, I);
    ++K;
    return true;
}

// Returns the marker's length in the pattern. AmPmField uses it both to skip the marker and to
// decide whether single letters are allowed.
size_t TPatternReader::AmPmMarker() const {
    if (StartsWithText(P, K, u"am/pm")) return 5;
    if (StartsWithText(P, K, u"a/p")) return 3;
    if (StartsWithText(P, K, u"ampm")) return 4;
    return 0;
}

// The text may hold "am" or "pm" in any case, or TimeAMString or TimePMString, each two characters
// long. Only the 'a/p' marker also accepts a lone 'a' or 'p'. AmPm becomes 0 or 1 for Result.
bool TPatternReader::AmPmField(size_t Marker) {
    K += Marker;
    if (StartsWithText(S, I, u"am") || StartsWithText(S, I, TimeAMString)) {
        AmPm = 0;
    } else if (StartsWithText(S, I, u"pm") || StartsWithText(S, I, TimePMString)) {
        AmPm = 1;
    } else if (Marker == 3 && (StartsWithText(S, I, u"a") || StartsWithText(S, I, u"p"))) {
        AmPm = AsciiUpper(S[I]) == u'P';
        I += 1;
        return true;
    } else {
        return false;
    }
    I += 2;
    return true;
}

// Among the names that start the text at I, ignoring case, the longest one wins, so a name that is
// a prefix of another cannot cut a longer match short.
bool TPatternReader::MatchName(const char16_t* const* Names, int Count, int& Index) {
    int Best = -1;
    size_t BestLen = 0;
    for (int J = 0; J < Count; ++J) {
        const std::u16string_view Name = Names[J];
        if (Name.size() > BestLen && StartsWithText(S, I, Name)) {
            Best = J;
            BestLen = Name.size();
        }
    }
    if (Best < 0) return false;
    Index = Best;
    I += BestLen;
    return true;
}

// Reads one pattern run of N letters. Numeric fields take no sign and at most two digits, three
// for z and four for a long year. Month and day names go through MatchName, and a weekday name is
// consumed without setting the day; 'ddddd' or longer fails. Any other characters must match the
// text exactly, run by run, and leave AfterHour unchanged, so 'h:m' reads minutes.
bool TPatternReader::Field(char16_t C, size_t N) {
    const size_t Start = I;
    const bool Hour = AsciiUpper(C) == u'H';
    int Index;
    switch (AsciiUpper(C)) {
        case u'Y':
            if (!ReadNumber(S, I, N <= 2 ? 2 : 4, Y)) return false;
            YearDigits = I - Start;
            break;
        case u'M':
            if (AfterHour) {
                if (!ReadNumber(S, I, 2, Mi)) return false;
            } else if (N <= 2) {
                if (!ReadNumber(S, I, 2, Mo)) return false;
            } else {
                if (!MatchName(N == 3 ? ShortMonthNames : LongMonthNames, 12, Index)) return false;
                Mo = Index + 1;
            }
            break;
        case u'D':
            if (N > 4) return false;
            if (N <= 2 ? !ReadNumber(S, I, 2, D) : !MatchName(N == 3 ? ShortDayNames : LongDayNames, 7, Index))
                return false;
            break;
        case u'H':
            if (!ReadNumber(S, I, 2, H)) return false;
            break;
        case u'N':
            if (!ReadNumber(S, I, 2, Mi)) return false;
            break;
        case u'S':
            if (!ReadNumber(S, I, 2, Sec)) return false;
            break;
        case u'Z':
            if (!ReadNumber(S, I, 3, Ms)) return false;
            break;
        default:
            if (S.substr(I, N) != P.substr(K, N)) return false;
            I += N;
            K += N;
            return true;
    }
    // Only an hour field sets AfterHour; every other field clears it.
    AfterHour = Hour;
    K += N;
    return true;
}

// With an am/pm marker the hour must be 1..12, and 12 am maps to 0 while 1 pm maps to 13. If any
// date field was read, a missing year comes from Now and a missing month or day is 1, so "m/d"
// uses this year. With no date field the date is 0 and only the time remains.
bool TPatternReader::Result(TDateTime& Value) const {
    int Hour = H;
    if (AmPm >= 0) {
        if (Hour < 1 || Hour > 12) return false;
        Hour = Hour % 12 + (AmPm == 1 ? 12 : 0);
    }
    TDateTime Date = 0, Time = 0;
    if (Y >= 0 || Mo >= 0 || D >= 0) {
        int NowY, NowM, NowD;
        DecodeDate(Now(), NowY, NowM, NowD);
        if (!TryEncodeDate(Y >= 0 ? ExpandYear(Y, YearDigits) : NowY, Mo >= 0 ? Mo : 1, D >= 0 ? D : 1, Date))
            return false;
    }
    if (!TryEncodeTime(Hour, Mi, Sec, Ms, Time)) return false;
    Value = Date >= 0 ? Date + Time : Date - Time;
    return true;
}

}  // namespace

// Reads and checks the text in one pass, then builds the value. Value is set only when both steps
// succeed.
bool TryStrToDateTime(std::u16string_view S, std::u16string_view P, TDateTime& Value) {
    TPatternReader Reader{S, P};
    return Reader.Read() && Reader.Result(Value);
}
