#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// Flash-card report files as the analyser's CPU writes them on its card, built from a
// description: for tests, and for a person trying the program without an analyser.
namespace sim {

// One report field or analogue output. value is written as Offset16 (value + 32768);
// noValue writes the bytes 0, 0.
struct ReportFieldSpec {
    std::uint8_t block = 255;
    int value = 0;
    bool noValue = false;
    std::uint8_t decimals = 0; // the whole decimals byte
    std::uint8_t unit = 0;
    std::uint16_t level = 0; // outputs only
};

// A field with a value: block, value, decimals byte, unit byte and (outputs) level.
ReportFieldSpec Quantity(std::uint8_t block, int value, std::uint8_t decimals, std::uint8_t unit,
                         std::uint16_t level = 0);

struct ReportRecordSpec {
    std::uint16_t number = 0;
    // Written as BCD; year 2000..2099.
    int year = 2015, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::uint8_t phase = 0;
    std::array<ReportFieldSpec, 8> fields{};
    // In the file's order: U1, I1, U2, I2, U3, I3, U4, I4.
    std::array<ReportFieldSpec, 8> outputs{};
    std::uint8_t relay1 = 0, relay2 = 0, pwm3 = 0, inOuts1 = 0, inOuts2 = 0;
};

struct ReportSpec {
    QByteArray firmware = "10.3.4"; // header bytes 19..24, padded with zeros
    std::uint32_t serial = 12345;
    std::uint8_t gasCode = 255;
    QList<ReportRecordSpec> records;
    // Bytes cut off the end of the built file (a card pulled while it was written).
    qint64 cutBytes = 0;
};

QByteArray BuildReport(const ReportSpec& spec);
// Writes the built report; false, with the reason in *error, when the file cannot be written.
bool WriteReport(const QString& path, const ReportSpec& spec, QString* error = nullptr);

// A report of `count` records one minute apart from its start: O2, CO2, CO, NO, SO2, Tgas,
// Tamb and the pump flow as fields, the outputs fed by O2, CO2, CO and NO, relays switching.
ReportSpec DemoReport(int count, std::uint32_t serial, int startDay);

// A few sample reports in folder (created when missing): two whole ones, one of a single gas
// named by its header, one whose last record was cut. False, with the reason in *error, when
// a file cannot be written.
bool WriteDemoReports(const QString& folder, QString* error = nullptr);

} // namespace sim
