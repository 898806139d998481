// A scripted stand-in for the HID library and the sleeper: every call and every
// pause goes into one trace, and the answers come from the script.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"
#include "MouseProtocol.h"
#include "Sleeper.h"

namespace orvane::test {

class RecordingMouse : public Sleeper {
public:
    // Trace lines: "exist VVVV:PPPP", "set VVVV:PPPP RRRRRRRRRRRRRRRR",
    // "get VVVV:PPPP RRRRRRRRRRRRRRRR" (the request) and "pause MS".
    std::vector<std::string> trace;
    // Which identifiers answer IsDeviceExist, asked with the number of the call (from 1).
    std::function<bool(DeviceAddress, int call)> attached = [](DeviceAddress, int) { return true; };
    // Answers of GetReport, oldest first; an empty queue answers "OK".
    std::deque<Report> answers;
    int failSetNumber = 0;  // the Nth SetReport fails (1 = the first); 0 = none
    int failGetNumber = 0;

    RecordingMouse() { s_current = this; }
    ~RecordingMouse() override { s_current = nullptr; }

    HidEntryPoints EntryPoints() const { return {&IsDeviceExist, &SetReport, &GetReport}; }
    void Pause(int ms) override { trace.push_back("pause " + std::to_string(ms)); }

    static Report Status(char a, char b) { return {kReportId, 0, uint8_t(a), uint8_t(b), 0, 0, 0, 0}; }

    static std::string Line(const char* kind, DeviceAddress at, const uint8_t* report) {
        char text[64];
        int n = std::snprintf(text, sizeof text, "%s %04X:%04X", kind, at.vendor, at.product);
        if (report) {
            n += std::snprintf(text + n, sizeof text - size_t(n), " ");
            for (int i = 0; i < 8; ++i)
                n += std::snprintf(text + n, sizeof text - size_t(n), "%02X", report[i]);
        }
        return text;
    }

private:
    static int IsDeviceExist(uint16_t vendor, uint16_t product, uint8_t*) {
        RecordingMouse& m = *s_current;
        m.trace.push_back(Line("exist", {vendor, product}, nullptr));
        return m.attached({vendor, product}, ++m.m_exists) ? 1 : 0;
    }
    static int SetReport(uint16_t vendor, uint16_t product, uint8_t* report) {
        RecordingMouse& m = *s_current;
        m.trace.push_back(Line("set", {vendor, product}, report));
        return ++m.m_sets == m.failSetNumber ? 0 : 1;
    }
    static int GetReport(uint16_t vendor, uint16_t product, uint8_t* report) {
        RecordingMouse& m = *s_current;
        m.trace.push_back(Line("get", {vendor, product}, report));
        if (++m.m_gets == m.failGetNumber) return 0;
        Report answer = Status('O', 'K');
        if (!m.answers.empty()) {
            answer = m.answers.front();
            m.answers.pop_front();
        }
        std::copy(answer.begin(), answer.end(), report);
        return 1;
    }

    int m_exists = 0;
    int m_sets = 0;
    int m_gets = 0;
    static inline RecordingMouse* s_current = nullptr;
};

}  // namespace orvane::test
