#pragma once
// Softpots: the radio's analogue alignment settings, addressed by a softpot
// id and read, set live or stored through the service commands. Many have
// one value per alignment frequency point (0..6); the radio must be tuned to
// a point's channel before that point's value can be read or changed. The
// radio's mode and point are cached module-wide so that nothing is sent twice.

#include <cstdint>

struct SoftpotDescriptor {
    std::int16_t id;
    std::int16_t radioMode;
    std::int16_t flag;      // 1 transmitter softpot, 0 receiver softpot
    std::int16_t minimum;
    std::int16_t maximum;
    std::int16_t step;
};

// The softpots the tuning windows use, ending in the record with id -1.
extern const SoftpotDescriptor SoftpotTable[];

inline constexpr int kAlignmentPoints = 7;
// As a point argument: the point the radio is set to. As the cached point: none.
inline constexpr int kSelectedPoint = 7;

// Fills the table values of a softpot; an id without a record is fatal.
void findSoftpotDescriptor(int id, std::int16_t& flag, std::uint16_t& minimum, std::uint16_t& maximum,
                           std::uint16_t& step, std::int16_t& radioMode);

// Forgets what the radio was set to (every tuning window does so when it opens).
void resetSoftpotCache();
int cachedRadioMode();
int cachedModeParameter();
int cachedPoint();

// The channel word of alignment point 0..6 in the working copy (image bytes 90..103).
std::uint16_t alignmentChannelWord(int point);

class Softpot {
public:
    Softpot(int id, int valueSize, int modeParameter);
    virtual ~Softpot() = default;

    // byte: 0 the low, 1 the high byte of a point's radio word; point 7 the
    // selected point.
    virtual std::uint16_t get(int byte, int point) = 0;
    virtual int set(int point, int byte, std::uint16_t value) = 0;
    virtual int read(int point) = 0;
    virtual int program(int point) = 0;
    virtual int selectPoint(int point);
    virtual int applyMode();
    virtual int inRange(int point, int byte, std::uint16_t value);
    virtual void getLimits(std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& step);

    int id() const { return id_; }
    int flag() const { return flag_; }
    int valueSize() const { return size_; }
    int radioMode() const { return radioMode_; }
    bool valid() const { return valid_ != 0; }

protected:
    std::int16_t flag_ = 0;
    std::int16_t id_;
    std::int16_t size_;
    std::int16_t radioMode_ = 0;
    std::int16_t modeParameter_;
    std::uint16_t minimum_ = 0;
    std::uint16_t maximum_ = 0;
    std::uint16_t step_ = 1;
    std::int16_t valid_ = 0;
};

// One value, whatever the point.
class SoftpotValue : public Softpot {
public:
    using Softpot::Softpot;
    std::uint16_t get(int byte, int point) override;
    int set(int point, int byte, std::uint16_t value) override;
    int read(int point) override;
    int program(int point) override;

private:
    std::uint16_t value_ = 0;
};

// One radio word per point; the high byte is common to every point.
class SoftpotPoints : public Softpot {
public:
    using Softpot::Softpot;
    std::uint16_t get(int byte, int point) override;
    int set(int point, int byte, std::uint16_t value) override;
    int read(int point) override;
    int program(int point) override;

protected:
    struct Pair {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
    };
    // The pair of a point 0..6, or of the selected point for 7; null when
    // none is selected.
    Pair* pairFor(int point);
    Pair pairs_[kAlignmentPoints];
};

// RF power: each point holds two powers in hundredths (L and H), turned
// into the radio word and back by a square-root law.
class SoftpotCurve : public SoftpotPoints {
public:
    using SoftpotPoints::SoftpotPoints;
    int set(int point, int byte, std::uint16_t value) override;
    int read(int point) override;
    int program(int point) override;
    int inRange(int point, int byte, std::uint16_t value) override;
};
