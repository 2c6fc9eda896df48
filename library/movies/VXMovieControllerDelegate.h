#pragma once

class VXMovieController;

// Hears how a movie loads and plays. The pause and resume around a seek are not told.
class VXMovieControllerDelegate {
public:
    virtual ~VXMovieControllerDelegate() = default;
    virtual void movieControllerDidLoadMovie(VXMovieController *controller) = 0;
    virtual void movieControllerFaildLoading(VXMovieController *controller) = 0;
    virtual void movieControllerChangedPlaying(VXMovieController *controller, bool playing) = 0;
};
