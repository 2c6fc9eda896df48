#pragma once

class VXRotationView;

// Told of a rotation ring's drags: the angle change in degrees since the press and, for a press on
// a rescale arrow, the scale factor since the press; inProgress is false at the release. A
// delegate that does not answer the rescale keeps the ring without its arrows.
class VXRotationViewDelegate {
public:
    virtual ~VXRotationViewDelegate() = default;
    virtual bool answersRotation() const { return true; }
    virtual bool answersRescale() const { return false; }
    virtual void rotationViewDidRotateTo(VXRotationView *, double, bool) {}
    virtual void rotationViewDidResizeTo(VXRotationView *, double, bool) {}
};
